#include "OvUninstallApp.h"

#include <objbase.h>

#include <memory>

#include "CPaintManagerUI.h"
#include "ExitCodes.h"
#include "OvAdministratorCheck.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallMainFrm.h"
#include "OvUninstallModel.h"
#include "OvUninstallWarningMsgBox.h"
#include "PathHelpers.h"

namespace {

const int kMsgNotAdministrator = 56;

} // namespace

int OvUninstallApp::Run(HINSTANCE instance, const wchar_t* commandLine, const OvAdministratorCheck& administrator)
{
    if (FAILED(CoInitialize(nullptr)))
        return exitcode::kNormal;
    // The silent flag is fixed before anything asks for it.
    OvUninstallCmdParse::Instance()->Parse(commandLine ? commandLine : L"");
    CPaintManagerUI::SetInstance(instance);
    // Skins are read from the archive beside the program.
    CPaintManagerUI::SetResourcePath(ExecutableFolder());

    if (!administrator.IsProcessElevated()) {
        // Loading the box's skin asks the model for the archive name, so the model (and
        // the single-instance check) comes up here too.
        std::unique_ptr<OvUninstallWarningMsgBox> box(new OvUninstallWarningMsgBox(nullptr));
        box->SetMessage(kMsgNotAdministrator, {});
        box->CenterWindow();
        box->ShowModal();
        CPaintManagerUI::RemoveAllMultiLanguageString();
        CPaintManagerUI::Term();
        CoUninitialize();
        box.reset();
        return exitcode::kNormal;
    }

    // A second instance ends here with 14.
    OvUninstallModel* model = OvUninstallModel::Instance();
    const std::wstring caption = model->GetDisplayName();
    // A silent run shows nothing: its windows are made hidden and never shown, so
    // that none is ever mapped on the screen (and none costs the wait for a window
    // manager to take it off again).
    const bool silent = OvUninstallCmdParse::Instance()->IsSilent();
    std::unique_ptr<OvUninstallMainFrm> frame(new OvUninstallMainFrm(*model));
    frame->Create(nullptr, caption.c_str(), (silent ? 0 : WS_VISIBLE) | WS_OVERLAPPEDWINDOW,
                  WS_EX_APPWINDOW | WS_EX_STATICEDGE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  nullptr);
    frame->CenterWindow();
    if (!silent)
        frame->ShowWindow(true, true);
    CPaintManagerUI::MessageLoop();

    CPaintManagerUI::RemoveAllMultiLanguageString();
    CPaintManagerUI::Term();
    // After a complete removal this starts the self-removal and ends the process.
    model->FinishAndRemoveSelf();
    CoUninitialize();
    frame.reset();
    return exitcode::kNormal;
}
