/*
 * Writes the entries a test passes into a numbered record file, runs UninstallComponent on it with
 * a scripted controller registered, and collects what the run left. The scratch folder and the
 * product key serve all runs of one object, while the shortcut and the product's two values are
 * set afresh before each. The diagnostic log belongs to the process, so a run's own lines are
 * those after the number counted before it.
 */
#include "ComponentRun.h"

#include "ComponentJob.h"
#include "ControllerRegistration.h"
#include "FileHelpers.h"
#include "OvInstallLog.h"
#include "OvUninstallLogFactory.h"
#include "OvUninstallProgress.h"
#include "RegistryKey.h"
#include "TestFiles.h"

#include <windows.h>

// The component the runs remove, C>x0, stands in the middle, so a removal has a neighbour on each
// side to leave alone.
const wchar_t ComponentRun::kSharedComponents[] = L"[Before>x0][C>x0][After>x0]";

ComponentRun::ComponentRun() : productKey_(UniqueName(L"OvEngineProduct")), product_(ProductUninstallKey(productKey_))
{
    OvInstallLog::Instance()->Open();
    // The folder is the product's: when its shortcut goes with the folders it leaves
    // empty, this keeps the folder (and the records the runs write there).
    WriteUtf8File(Folder() + L"keep.txt", L"not the product's");
}

std::vector<std::wstring> ComponentRun::LogLines()
{
    std::vector<std::wstring> lines;
    for (const std::wstring& line : Lines(ReadCodePageFile(OvInstallLog::Instance()->FileName(), 936))) {
        std::wstring text = line;
        if (!text.empty() && text.back() == L'\r')
            text.pop_back();
        // A line that starts with '[' or has at most 12 characters is returned whole; from others
        // the first 12 characters, the time stamp, are cut.
        lines.push_back(text.size() > 12 && text[0] != L'[' ? text.substr(12) : text);
    }
    return lines;
}

void ComponentRun::ResetProduct(const Options& options)
{
    CreateFolderTree(Folder() + L"Product link");
    WriteUtf8File(LinkPath(), L"shortcut");
    product_.SetString(L"LinkFile", options.linkFile ? *options.linkFile : LinkPath());
    product_.SetString(L"SharedComponent", kSharedComponents);
}

void ComponentRun::ResetProduct()
{
    ResetProduct(Options());
}

ComponentRun::Result ComponentRun::Run(const std::vector<std::wstring>& entries, const Options& options)
{
    // A new record file for every run: the factory keeps each path's record for good.
    const std::wstring record = Folder() + L"Product" + std::to_wstring(++runs_) + L".isu";
    // The hex escape ends before the 'x', which is no hex digit: the suffix is the character 0x7F
    // followed by "x64".
    std::vector<std::wstring> lines = {L"[C>x0]",
                                       std::wstring(L"C=Product>Component") + (options.x64 ? L"\x7fx64" : L"")};
    lines.insert(lines.end(), entries.begin(), entries.end());
    WriteAnsiLines(record, lines);
    ResetProduct(options);

    ScriptedController controller(options.script);
    ControllerRegistration registration(controller);
    const auto progress = OvUninstallProgress::Instance();
    progress->SetTotal(1000000);
    // The progress object is shared by the process; without this, steps of an earlier run would
    // count in result.steps.
    progress->SetDone(0);
    const size_t logBefore = LogLines().size();

    Result result;
    ComponentJob job;
    job.ident = L"C>x0";
    job.recordPath = record;
    job.productKey = options.productKey ? *options.productKey : productKey_;
    job.silent = options.silent;
    job.record = OvUninstallLogFactory::Instance().GetLog(record);
    UninstallComponent(job, &result.componentKeys);

    const std::vector<std::wstring> log = LogLines();
    // The min keeps the start within the vector should the log now hold fewer lines than before
    // the run.
    result.log.assign(log.begin() + static_cast<std::ptrdiff_t>(std::min(logBefore, log.size())), log.end());
    result.boxes = controller.Shown();
    result.steps = progress->GetDone();
    result.recordFileLeft = GetFileAttributesW(record.c_str()) != INVALID_FILE_ATTRIBUTES;
    result.linkLeft = GetFileAttributesW(LinkPath().c_str()) != INVALID_FILE_ATTRIBUTES;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, true);
    // Reads the run's own product even when options.productKey named another, so a test can see
    // whether it was touched.
    if (key.OpenForRead(ProductUninstallKey(productKey_)))
        result.sharedComponents = key.ReadString(L"SharedComponent");
    return result;
}
