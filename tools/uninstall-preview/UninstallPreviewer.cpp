/*
 * Carries one preview through: opens the report, loads the model, applies the deselections,
 * creates missing items if asked, writes the tree and then runs the confirmation. The order
 * matters, because the item lists and the tree are read from the model's selection at that moment.
 * The removal starts only when the options ask for it and the confirmation returned true. A
 * confirmation that does not let the run start still gives exit code 0.
 */
#include "UninstallPreviewer.h"

#include "ConsoleController.h"
#include "PreviewOptions.h"
#include "PreviewOutput.h"
#include "ModelReport.h"
#include "RecordedItems.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"
#include "PathHelpers.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

const int kExitBadInput = 1;
const int kMsgProgramInUse = 47;

// Compares the whole key exactly, with its case and closing ">"; null when no node has it.
OvUninstallNode* FindNode(const OvUninstallModel& model, const std::wstring& key)
{
    for (int i = 0; i < model.GetNodeCount(); ++i) {
        if (model.GetComponentNode(i)->GetKey() == key)
            return model.GetComponentNode(i);
    }
    return nullptr;
}

} // namespace

UninstallPreviewer::UninstallPreviewer(const PreviewOptions& options) : options_(options) {}

int UninstallPreviewer::Run()
{
    PreviewOutput output(options_.OutputPath());
    if (!output.IsOpen()) {
        fwprintf(stderr, L"cannot write the report to %ls (error %lu)\n", options_.OutputPath().c_str(),
                 GetLastError());
        return kExitBadInput;
    }
    output.Line(L"Uninstaller:       " + ExecutablePath());

    // The model reads the silent switch from the parser, as in Uninstall.exe.
    OvUninstallCmdParse::Instance()->Parse(GetCommandLineW());
    OvUninstallModel* model = OvUninstallModel::Instance();
    model->Load();

    for (const std::wstring& key : options_.Deselected()) {
        OvUninstallNode* node = FindNode(*model, key);
        if (!node) {
            output.Line(L"No component has the key \"" + key + L"\" (keys end in \">\"; see the tree below).");
            ModelReport(*model).Write(output);
            return kExitBadInput;
        }
        node->SetSelected(false);
    }
    // Built after the deselections, so that nothing is laid down for a component taken out of the
    // selection.
    RecordedItems items(*model);
    if (options_.LaysDown()) {
        items.LayDown();
        output.Line(L"Laid down the missing files, folders and registry entries the records name.");
    }
    ModelReport(*model).Write(output);
    if (!options_.RunsConfirmation())
        return 0;

    output.Line(L"Confirmation, every question answered yes:");
    ConsoleController controller(output);
    // Has to be set before ConfirmUninstall, whose questions the controller answers and records.
    model->SetUIController(&controller);
    const bool confirmed = model->ConfirmUninstall();
    const std::vector<int>& shown = controller.Shown();
    // Chooses only the wording of the result line; whether the run may start is decided by the
    // confirmation's return value.
    const bool inUse = std::find(shown.begin(), shown.end(), kMsgProgramInUse) != shown.end();
    if (confirmed && options_.RunsRemoval()) {
        output.Line(L"Result: the run may start; running the removal");
        // The run's own view of the selection: gather what it will remove again.
        RecordedItems removed(*model);
        // Both snapshots must enclose RunUninstall and use the same list, or the two columns would
        // not describe the same items.
        removed.TakeBefore();
        model->RunUninstall();
        removed.TakeAfter();
        removed.Write(output);
        return 0;
    }
    if (confirmed)
        output.Line(L"Result: the run may start (no selected program is in use)");
    else if (inUse)
        output.Line(L"Result: the run does not start, a program is in use");
    else
        output.Line(L"Result: the run does not start");
    return 0;
}
