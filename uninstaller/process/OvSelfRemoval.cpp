#include "OvSelfRemoval.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "ExitCodes.h"
#include "OvSelfRemovalBatch.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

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

bool OvSelfRemoval::WriteAndLaunch(const std::wstring& executable, const std::wstring& folder, std::wstring* batchPath)
{
    const std::wstring batch = TempFolder() + NewGuidText() + L".bat";
    const DWORD attributes = GetFileAttributesW(executable.c_str());
    // Only "normal" survives the mask: read-only, hidden and system would stop "del".
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const DWORD kept = attributes & FILE_ATTRIBUTE_NORMAL;
        SetFileAttributesW(executable.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    if (!OvSelfRemovalBatch(executable, folder).Write(batch))
        return false;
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
    return true;
}

void OvSelfRemoval::StartSelfRemoval()
{
    StartSelfRemoval(ExecutablePath(), ExecutableFolder());
}

void OvSelfRemoval::StartSelfRemoval(const std::wstring& executable, const std::wstring& folder)
{
    if (!WriteAndLaunch(executable, folder))
        return;
    // The runtime's exit: static objects go, the single-instance mutex is released.
    std::exit(exitcode::kNormal);
}
