#include "BatchRun.h"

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

} // namespace batchrun
