// The controller's Exit: the normal runtime exit (static destructors run) when no
// nested loop waits, an immediate end while one waits for a worker. Each case runs
// the probe as its own process and looks at its exit code and at the file a static
// object writes in its destructor.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PathHelpers.h"

namespace {

struct ExitCase {
    const char* label;
    const wchar_t* mode;
    DWORD code;
    bool staticsDestroyed;
};

DWORD RunProbe(const std::wstring& arguments)
{
    std::wstring command = L"\"" + ExecutableFolder() + L"msgbox_probe.exe\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(ControllerExit, NormalExitUnlessALoopWaits)
{
    const ExitCase cases[] = {
        {"no loop running", L"exit", 5, true},
        {"no loop, code 0", L"exit", 0, true},
        {"while RunMessageLoop waits for a worker", L"exit-waiting", 9, false},
    };
    for (const ExitCase& c : cases) {
        const std::wstring marker =
            TempFolder() + L"controller-exit-" + std::to_wstring(GetCurrentProcessId()) + L".marker";
        DeleteFileW(marker.c_str());
        const DWORD code = RunProbe(L"--marker \"" + marker + L"\" " + c.mode + L" " + std::to_wstring(c.code));
        EXPECT_EQ(c.code, code) << c.label;
        EXPECT_EQ(c.staticsDestroyed, GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) << c.label;
        DeleteFileW(marker.c_str());
    }
}

} // namespace
