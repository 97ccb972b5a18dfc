#include "OvSelfRemoval.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <vector>

#include "ExitCodes.h"
#include "KnownFolders.h"
#include "OvInstallLog.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

namespace {

// The interpreter expands "%...%" (and, with delayed expansion switched on in the
// registry, "!...!") in the command line that starts the batch, before it looks for
// the file: a batch path holding either would start another file or none.
bool CouldBeExpanded(const std::wstring& path)
{
    return path.find_first_of(L"%!") != std::wstring::npos;
}

bool IsFolder(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(RemoveBackslash(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring WindowsTempFolder()
{
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return AddBackslash(windows) + L"Temp\\";
}

// The program's folder when the removal may take it once emptied; none for a folder
// of the system's or the shell's (the Desktop, the Windows folder ...) or one above
// such a folder, which a program merely placed there never owned.
std::wstring RemovableFolder(const std::wstring& folder)
{
    return KnownFolders::Instance().IsKnownOrAncestor(folder) ? std::wstring() : folder;
}

// The batch for `executable` in `folder`, and the folder it is started from; an
// empty text when the interpreter cannot be given safe names for it.
struct Plan {
    std::wstring batchFolder;
    std::string text;
};

Plan PlanFor(const std::wstring& executable, const std::wstring& folder, OvSelfRemoval::ShortNames shortNames)
{
    Plan plan;
    plan.batchFolder = OvSelfRemoval::BatchFolder(shortNames);
    if (!plan.batchFolder.empty())
        plan.text = OvSelfRemovalBatch(executable, folder, OvSelfRemovalBatch::kDefaultTries, shortNames).Text();
    return plan;
}

// Windows deletes in the order registered: the folder after the file, and only when
// it is empty by then.
bool RegisterForRestart(const std::wstring& executable, const std::wstring& folder)
{
    if (!MoveFileExW(executable.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        OvInstallLog::Instance()->Error(L"self-removal: cannot register for deletion at restart:" + executable);
        return false;
    }
    OvInstallLog::Instance()->Warning(L"self-removal: no safe batch; deleted at the next restart:" + executable);
    if (IsFolder(folder) && !MoveFileExW(RemoveBackslash(folder).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        OvInstallLog::Instance()->Error(L"self-removal: cannot register for deletion at restart:" + folder);
    return true;
}

} // namespace

const wchar_t* OvSelfRemoval::LaunchVerb()
{
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL known = GetVersionExW(&version);
#pragma GCC diagnostic pop
    return (!known || version.dwMajorVersion > 5) ? L"runas" : L"open";
}

std::wstring OvSelfRemoval::BatchFolder(ShortNames shortNames)
{
    std::vector<std::wstring> candidates;
    const std::wstring temp = TempFolder();
    if (!temp.empty()) {
        candidates.push_back(temp);
        if (shortNames == ShortNames::kUse)
            candidates.push_back(OvSelfRemovalBatch::ShortPathOf(temp));
    }
    candidates.push_back(WindowsTempFolder());
    for (const std::wstring& folder : candidates) {
        if (!folder.empty() && !CouldBeExpanded(folder) && IsFolder(folder))
            return AddBackslash(folder);
    }
    return std::wstring();
}

bool OvSelfRemoval::RemovesAtRestart(const std::wstring& executable, const std::wstring& folder, ShortNames shortNames)
{
    return PlanFor(executable, RemovableFolder(folder), shortNames).text.empty();
}

OvSelfRemoval::Outcome OvSelfRemoval::WriteAndLaunch(const std::wstring& executable, const std::wstring& folder,
                                                     std::wstring* batchPath, ShortNames shortNames)
{
    const DWORD attributes = GetFileAttributesW(executable.c_str());
    // Only "normal" survives the mask: read-only, hidden and system would stop "del".
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const DWORD kept = attributes & FILE_ATTRIBUTE_NORMAL;
        SetFileAttributesW(executable.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    const std::wstring removable = RemovableFolder(folder);
    const Plan plan = PlanFor(executable, removable, shortNames);
    if (plan.text.empty())
        return RegisterForRestart(executable, removable) ? Outcome::kAtRestart : Outcome::kNothing;
    const std::wstring batch = plan.batchFolder + NewGuidText() + L".bat";
    if (!OvSelfRemovalBatch::WriteText(plan.text, batch))
        return Outcome::kNothing;
    if (batchPath)
        *batchPath = batch;

    const std::wstring workingFolder = TempFolder();
    SHELLEXECUTEINFOW launch = {};
    launch.cbSize = sizeof launch;
    launch.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    launch.hwnd = nullptr;
    launch.lpVerb = LaunchVerb();
    launch.lpFile = batch.c_str();
    launch.lpParameters = L"";
    launch.lpDirectory = workingFolder.c_str();
    launch.nShow = SW_HIDE;
    ShellExecuteExW(&launch);
    return Outcome::kBatchStarted;
}

void OvSelfRemoval::StartSelfRemoval()
{
    StartSelfRemoval(ExecutablePath(), ExecutableFolder());
}

void OvSelfRemoval::StartSelfRemoval(const std::wstring& executable, const std::wstring& folder, ShortNames shortNames)
{
    if (WriteAndLaunch(executable, folder, nullptr, shortNames) != Outcome::kBatchStarted)
        return;
    // The runtime's exit: static objects go, the single-instance mutex is released.
    std::exit(exitcode::kNormal);
}
