#include "BatchRun.h"

#include <memory>

#include "TemporaryFolderSetting.h"

namespace batchrun {

HANDLE StartWith(const std::wstring& commandLine, DWORD flags, const std::wstring& workingFolder = std::wstring())
{
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, flags, nullptr,
                        workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

HANDLE Start(const std::wstring& commandLine)
{
    return StartWith(commandLine, 0);
}

int WaitAndClose(HANDLE process, DWORD milliseconds)
{
    if (!process)
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process, &code);
    } else {
        TerminateProcess(process, 99);
        code = static_cast<DWORD>(-1);
    }
    CloseHandle(process);
    return static_cast<int>(code);
}

int RunHidden(const std::wstring& batch, const std::wstring& workingFolder)
{
    return WaitAndClose(StartWith(L"cmd.exe /c \"" + batch + L"\"", DETACHED_PROCESS, workingFolder));
}

bool WaitUntilGone(const std::wstring& path, DWORD milliseconds)
{
    for (DWORD waited = 0;; waited += 100) {
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return true;
        if (waited >= milliseconds)
            return false;
        Sleep(100);
    }
}

std::set<std::wstring> BatchesIn(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"{*}.bat").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(folder + data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::wstring WindowsTempFolder()
{
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows) + L"\\Temp\\";
}

bool IsEmptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool empty = true;
    do {
        const std::wstring name = data.cFileName;
        empty = empty && (name == L"." || name == L"..");
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return empty;
}

ProbeRemoval RemoveProbe(const std::wstring& folder, const std::wstring& temp, const std::wstring& arguments,
                         DWORD attributes, DWORD milliseconds)
{
    ProbeRemoval result;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring probe = self;
    probe = probe.substr(0, probe.rfind(L'\\') + 1) + L"selfremoval_probe.exe";
    const std::wstring exe = folder + L"Uninstall.exe";
    if (!CopyFileW(probe.c_str(), exe.c_str(), FALSE))
        return result;
    if (attributes)
        SetFileAttributesW(exe.c_str(), attributes);
    const std::wstring windowsTemp = WindowsTempFolder();
    const std::set<std::wstring> before = BatchesIn(windowsTemp);
    {
        std::unique_ptr<TemporaryFolderSetting> setting;
        if (!temp.empty())
            setting = std::make_unique<TemporaryFolderSetting>(temp);
        result.exitCode = WaitAndClose(Start(L"\"" + exe + L"\" " + arguments));
    }
    result.programGone = WaitUntilGone(folder, milliseconds);
    // The batch deletes itself last, a moment after the folder went.
    for (int i = 0; i < 100; ++i) {
        result.batchGone = (temp.empty() || IsEmptyFolder(temp)) && BatchesIn(windowsTemp) == before;
        if (result.batchGone)
            break;
        Sleep(100);
    }
    return result;
}

} // namespace batchrun
