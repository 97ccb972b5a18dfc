// Helper program the uninstaller tests start as another process:
//   ov_test_helper record <out> [arguments...]  appends its own command line to <out> (UTF-8)
//   ov_test_helper kill-parent-once <marker>    first time (no <marker> yet): creates it and
//                                                ends the process that started it
//   ov_test_helper load <dll> <event>           keeps the DLL loaded until <event> is set
//   ov_test_helper load-for <dll> <seconds>     keeps the DLL loaded that long (for tests
//                                                outside Windows, which cannot set an event)
//   ov_test_helper hold <file> <event>          keeps the file open without sharing until then
//   ov_test_helper wait <event>                 runs (its executable in use) until then
//   ov_test_helper [anything else]              appends its command line to <its own
//                                                path>.ran, the trace of a start nobody
//                                                meant (exit code 0 without arguments)
// The three holders set "<event>_ready" once in place. Exit code 0, 2 on wrong use.
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

void Append(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

DWORD ParentProcessId()
{
    const DWORD self = GetCurrentProcessId();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent;
}

int HoldUntilSet(const std::wstring& event)
{
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, (event + L"_ready").c_str());
    HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, event.c_str());
    if (!ready || !stop)
        return 2;
    SetEvent(ready);
    // Never outlives a test that forgot it for long.
    WaitForSingleObject(stop, 300000);
    return 0;
}

// For a start that no mode explains.
void LeaveTrace()
{
    wchar_t self[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Append(std::wstring(self) + L".ran", Utf8(GetCommandLineW()) + "\n");
}

} // namespace

int wmain()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) {
        LeaveTrace();
        return argv && argc == 1 ? 0 : 2;
    }
    const std::wstring mode = argv[1];
    const std::wstring target = argv[2];
    const std::wstring event = argc > 3 ? argv[3] : L"";
    LocalFree(argv);

    if (mode == L"record") {
        Append(target, Utf8(GetCommandLineW()) + "\n");
        return 0;
    }
    if (mode == L"kill-parent-once") {
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            return 0;
        Append(target, "killed\n");
        HANDLE parent = OpenProcess(PROCESS_TERMINATE, FALSE, ParentProcessId());
        if (parent)
            TerminateProcess(parent, 77);
        return 0;
    }
    if (mode == L"load") {
        HMODULE module = LoadLibraryW(target.c_str());
        if (!module)
            return 2;
        return HoldUntilSet(event);
    }
    if (mode == L"load-for") {
        HMODULE module = LoadLibraryW(target.c_str());
        if (!module)
            return 2;
        Sleep(static_cast<DWORD>(_wtoi(event.c_str())) * 1000);
        return 0;
    }
    if (mode == L"hold") {
        HANDLE file = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 2;
        const int code = HoldUntilSet(event);
        CloseHandle(file);
        return code;
    }
    if (mode == L"wait")
        return HoldUntilSet(target);
    LeaveTrace();
    return 2;
}
