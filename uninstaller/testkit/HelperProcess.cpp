/*
 * Starts a helper program as a child process tied to two named events, one for "in place" and one
 * for release. The constructor makes the events, launches the child and, for holding modes, waits
 * up to 60 seconds. Finish sets the release event and collects the exit code, and the destructor
 * calls it too.
 */
#include "HelperProcess.h"

#include "TestFiles.h"

HelperProcess::HelperProcess(const std::wstring& mode, const std::wstring& target, const std::wstring& program)
{
    const std::wstring event = UniqueName(L"Local\\ovhelper");
    // Both events exist before the child starts, so it can open them by name; manual reset keeps a
    // signal that comes before the wait.
    stop_ = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
    ready_ = CreateEventW(nullptr, TRUE, FALSE, (event + L"_ready").c_str());
    const std::wstring executable = program.empty() ? DefaultProgram() : program;
    std::wstring commandLine = L"\"" + executable + L"\" " + mode + L" \"" + target + L"\" " + event;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    const bool holds = mode == L"load" || mode == L"hold" || mode == L"wait";
    if (holds) {
        // In place, or ended (could not load or open its target).
        HANDLE either[] = {ready_, process_};
        WaitForMultipleObjects(2, either, FALSE, 60000);
    }
}

HelperProcess::~HelperProcess()
{
    Finish();
    CloseHandle(stop_);
    CloseHandle(ready_);
}

int HelperProcess::Finish()
{
    // A later call, such as the destructor's after an explicit one, returns the stored code.
    if (!process_)
        return exitCode_;
    SetEvent(stop_);
    if (WaitForSingleObject(process_, 60000) != WAIT_OBJECT_0)
        TerminateProcess(process_, 98);
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    exitCode_ = static_cast<int>(code);
    CloseHandle(process_);
    process_ = nullptr;
    return exitCode_;
}

std::wstring HelperProcess::DefaultProgram()
{
    return TestProgramFolder() + L"ov_test_helper.exe";
}
