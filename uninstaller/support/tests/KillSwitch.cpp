#include "KillSwitch.h"

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

typedef HANDLE(WINAPI* CreateFileWFn)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
typedef BOOL(WINAPI* WriteFileFn)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
typedef BOOL(WINAPI* HandleFn)(HANDLE);
typedef BOOL(WINAPI* PathFn)(LPCWSTR);
typedef BOOL(WINAPI* CreateDirectoryWFn)(LPCWSTR, LPSECURITY_ATTRIBUTES);
typedef BOOL(WINAPI* MoveFileWFn)(LPCWSTR, LPCWSTR);
typedef BOOL(WINAPI* MoveFileExWFn)(LPCWSTR, LPCWSTR, DWORD);
typedef BOOL(WINAPI* SetFileAttributesWFn)(LPCWSTR, DWORD);
typedef BOOL(WINAPI* SetFileInformationByHandleFn)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
typedef BOOL(WINAPI* CreateProcessWFn)(LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD,
                                       LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION);
typedef FARPROC(WINAPI* GetProcAddressFn)(HMODULE, LPCSTR);
typedef LONG(WINAPI* RegSetValueExWFn)(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD);
typedef LONG(WINAPI* RegNameFn)(HKEY, LPCWSTR);
typedef LONG(WINAPI* RegDeleteKeyExWFn)(HKEY, LPCWSTR, REGSAM, DWORD);
typedef LONG(WINAPI* RegCreateKeyExWFn)(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY,
                                        LPDWORD);
typedef HINSTANCE(WINAPI* ShellExecuteWFn)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
typedef BOOL(WINAPI* ShellExecuteExWFn)(SHELLEXECUTEINFOW*);

struct Originals {
    CreateFileWFn createFile = nullptr;
    WriteFileFn writeFile = nullptr;
    HandleFn setEndOfFile = nullptr;
    PathFn deleteFile = nullptr;
    PathFn removeDirectory = nullptr;
    CreateDirectoryWFn createDirectory = nullptr;
    MoveFileWFn moveFile = nullptr;
    MoveFileExWFn moveFileEx = nullptr;
    SetFileAttributesWFn setFileAttributes = nullptr;
    SetFileInformationByHandleFn setFileInformation = nullptr;
    CreateProcessWFn createProcess = nullptr;
    GetProcAddressFn getProcAddress = nullptr;
    RegSetValueExWFn regSetValueEx = nullptr;
    RegNameFn regDeleteValue = nullptr;
    RegNameFn regDeleteKey = nullptr;
    RegDeleteKeyExWFn regDeleteKeyEx = nullptr;
    RegCreateKeyExWFn regCreateKeyEx = nullptr;
    ShellExecuteWFn shellExecute = nullptr;
    ShellExecuteExWFn shellExecuteEx = nullptr;
};

Originals g_real;
LONG g_calls = 0;
unsigned g_killAt = 0;
HANDLE g_trace = INVALID_HANDLE_VALUE;
CRITICAL_SECTION g_traceLock;

std::string Utf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring Text(LPCWSTR text)
{
    return text ? std::wstring(text) : std::wstring(L"(none)");
}

std::wstring HandlePath(HANDLE file)
{
    wchar_t path[1024] = {};
    const DWORD length = GetFinalPathNameByHandleW(file, path, 1024, 0);
    return length > 0 && length < 1024 ? std::wstring(path, length) : std::wstring(L"(handle)");
}

// One counted call: written to the trace, and the end of the process when it is the
// one to be killed at (before the call is made, so it never happens).
void Count(const char* function, const std::wstring& what)
{
    const unsigned number = static_cast<unsigned>(InterlockedIncrement(&g_calls));
    if (g_trace != INVALID_HANDLE_VALUE) {
        std::wstring flat = what;
        for (wchar_t& c : flat) {
            if (c == L'\n' || c == L'\r' || c == L'\t')
                c = L' ';
        }
        const std::string line = std::to_string(number) + "\t" + function + "\t" + Utf8(flat) + "\n";
        EnterCriticalSection(&g_traceLock);
        DWORD written = 0;
        g_real.writeFile(g_trace, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        LeaveCriticalSection(&g_traceLock);
    }
    if (g_killAt != 0 && number == g_killAt)
        TerminateProcess(GetCurrentProcess(), killswitch::kKilledExitCode);
}

HANDLE WINAPI HookCreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE templateFile)
{
    // Only an open that may create or cut a file changes anything.
    if (disposition != OPEN_EXISTING)
        Count("CreateFileW", Text(path));
    return g_real.createFile(path, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI HookWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    Count("WriteFile", g_trace != INVALID_HANDLE_VALUE ? HandlePath(file) : std::wstring());
    return g_real.writeFile(file, data, size, written, overlapped);
}

BOOL WINAPI HookSetEndOfFile(HANDLE file)
{
    Count("SetEndOfFile", g_trace != INVALID_HANDLE_VALUE ? HandlePath(file) : std::wstring());
    return g_real.setEndOfFile(file);
}

BOOL WINAPI HookDeleteFileW(LPCWSTR path)
{
    Count("DeleteFileW", Text(path));
    return g_real.deleteFile(path);
}

BOOL WINAPI HookRemoveDirectoryW(LPCWSTR path)
{
    Count("RemoveDirectoryW", Text(path));
    return g_real.removeDirectory(path);
}

BOOL WINAPI HookCreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    Count("CreateDirectoryW", Text(path));
    return g_real.createDirectory(path, security);
}

BOOL WINAPI HookMoveFileW(LPCWSTR from, LPCWSTR to)
{
    Count("MoveFileW", Text(from) + L" -> " + Text(to));
    return g_real.moveFile(from, to);
}

BOOL WINAPI HookMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    Count("MoveFileExW", Text(from) + L" -> " + Text(to) + L" " + std::to_wstring(flags));
    return g_real.moveFileEx(from, to, flags);
}

BOOL WINAPI HookSetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    Count("SetFileAttributesW", Text(path));
    return g_real.setFileAttributes(path, attributes);
}

// A folder removed through its handle (the removal happens as the handle closes),
// or a file's attributes, times or name changed through one.
BOOL WINAPI HookSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID data, DWORD size)
{
    Count("SetFileInformationByHandle", g_trace != INVALID_HANDLE_VALUE ? HandlePath(file) : std::wstring());
    return g_real.setFileInformation(file, kind, data, size);
}

BOOL WINAPI HookCreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processSecurity,
                               LPSECURITY_ATTRIBUTES threadSecurity, BOOL inherit, DWORD flags, LPVOID environment,
                               LPCWSTR folder, LPSTARTUPINFOW startup, LPPROCESS_INFORMATION information)
{
    Count("CreateProcessW", Text(commandLine));
    return g_real.createProcess(application, commandLine, processSecurity, threadSecurity, inherit, flags, environment,
                                folder, startup, information);
}

LONG WINAPI HookRegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size)
{
    Count("RegSetValueExW", Text(name));
    return g_real.regSetValueEx(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegDeleteValueW(HKEY key, LPCWSTR name)
{
    Count("RegDeleteValueW", Text(name));
    return g_real.regDeleteValue(key, name);
}

LONG WINAPI HookRegDeleteKeyW(HKEY key, LPCWSTR subkey)
{
    Count("RegDeleteKeyW", Text(subkey));
    return g_real.regDeleteKey(key, subkey);
}

LONG WINAPI HookRegDeleteKeyExW(HKEY key, LPCWSTR subkey, REGSAM view, DWORD reserved)
{
    Count("RegDeleteKeyExW", Text(subkey));
    return g_real.regDeleteKeyEx(key, subkey, view, reserved);
}

LONG WINAPI HookRegCreateKeyExW(HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR className, DWORD options,
                                REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition)
{
    Count("RegCreateKeyExW", Text(subkey));
    return g_real.regCreateKeyEx(key, subkey, reserved, className, options, access, security, result, disposition);
}

HINSTANCE WINAPI HookShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                   INT show)
{
    Count("ShellExecuteW", Text(verb) + L" " + Text(file) + L" " + Text(parameters));
    return g_real.shellExecute(window, verb, file, parameters, folder, show);
}

BOOL WINAPI HookShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    Count("ShellExecuteExW", info ? Text(info->lpFile) + L" " + Text(info->lpParameters) : std::wstring());
    return g_real.shellExecuteEx(info);
}

FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name);

struct Hook {
    const char* module;
    const char* function;
    void* hook;
    void** original;
};

Hook g_hooks[] = {
    {"kernel32.dll", "CreateFileW", reinterpret_cast<void*>(HookCreateFileW),
     reinterpret_cast<void**>(&g_real.createFile)},
    {"kernel32.dll", "WriteFile", reinterpret_cast<void*>(HookWriteFile), reinterpret_cast<void**>(&g_real.writeFile)},
    {"kernel32.dll", "SetEndOfFile", reinterpret_cast<void*>(HookSetEndOfFile),
     reinterpret_cast<void**>(&g_real.setEndOfFile)},
    {"kernel32.dll", "DeleteFileW", reinterpret_cast<void*>(HookDeleteFileW),
     reinterpret_cast<void**>(&g_real.deleteFile)},
    {"kernel32.dll", "RemoveDirectoryW", reinterpret_cast<void*>(HookRemoveDirectoryW),
     reinterpret_cast<void**>(&g_real.removeDirectory)},
    {"kernel32.dll", "CreateDirectoryW", reinterpret_cast<void*>(HookCreateDirectoryW),
     reinterpret_cast<void**>(&g_real.createDirectory)},
    {"kernel32.dll", "MoveFileW", reinterpret_cast<void*>(HookMoveFileW), reinterpret_cast<void**>(&g_real.moveFile)},
    {"kernel32.dll", "MoveFileExW", reinterpret_cast<void*>(HookMoveFileExW),
     reinterpret_cast<void**>(&g_real.moveFileEx)},
    {"kernel32.dll", "SetFileAttributesW", reinterpret_cast<void*>(HookSetFileAttributesW),
     reinterpret_cast<void**>(&g_real.setFileAttributes)},
    {"kernel32.dll", "SetFileInformationByHandle", reinterpret_cast<void*>(HookSetFileInformationByHandle),
     reinterpret_cast<void**>(&g_real.setFileInformation)},
    {"kernel32.dll", "CreateProcessW", reinterpret_cast<void*>(HookCreateProcessW),
     reinterpret_cast<void**>(&g_real.createProcess)},
    {"kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(HookGetProcAddress),
     reinterpret_cast<void**>(&g_real.getProcAddress)},
    {"advapi32.dll", "RegSetValueExW", reinterpret_cast<void*>(HookRegSetValueExW),
     reinterpret_cast<void**>(&g_real.regSetValueEx)},
    {"advapi32.dll", "RegDeleteValueW", reinterpret_cast<void*>(HookRegDeleteValueW),
     reinterpret_cast<void**>(&g_real.regDeleteValue)},
    {"advapi32.dll", "RegDeleteKeyW", reinterpret_cast<void*>(HookRegDeleteKeyW),
     reinterpret_cast<void**>(&g_real.regDeleteKey)},
    {"advapi32.dll", "RegDeleteKeyExW", reinterpret_cast<void*>(HookRegDeleteKeyExW),
     reinterpret_cast<void**>(&g_real.regDeleteKeyEx)},
    {"advapi32.dll", "RegCreateKeyExW", reinterpret_cast<void*>(HookRegCreateKeyExW),
     reinterpret_cast<void**>(&g_real.regCreateKeyEx)},
    {"shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(HookShellExecuteW),
     reinterpret_cast<void**>(&g_real.shellExecute)},
    {"shell32.dll", "ShellExecuteExW", reinterpret_cast<void*>(HookShellExecuteExW),
     reinterpret_cast<void**>(&g_real.shellExecuteEx)},
};

// A function looked up by name at run time (RegDeleteKeyExW is) is handed out
// counted as well.
FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name)
{
    FARPROC found = g_real.getProcAddress(module, name);
    if (!found || reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF)
        return found;
    for (const Hook& hook : g_hooks) {
        if (*hook.original == reinterpret_cast<void*>(found) && std::strcmp(hook.function, name) == 0)
            return reinterpret_cast<FARPROC>(hook.hook);
    }
    return found;
}

// Points every import slot of the program that holds `real` at `hook`.
void Replace(void* real, void* hook)
{
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return;
    for (const IMAGE_IMPORT_DESCRIPTOR* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
        for (IMAGE_THUNK_DATA* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
             slot->u1.Function != 0; ++slot) {
            if (reinterpret_cast<void*>(slot->u1.Function) != real)
                continue;
            DWORD protection = 0;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(hook);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
        }
    }
}

std::wstring Variable(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

} // namespace

namespace killswitch {

bool InstallFromEnvironment()
{
    const std::wstring killAt = Variable(L"OV_KILL_AT");
    const std::wstring trace = Variable(L"OV_KILL_TRACE");
    if (killAt.empty() && trace.empty())
        return false;
    g_killAt = static_cast<unsigned>(std::wcstoul(killAt.c_str(), nullptr, 10));
    for (Hook& hook : g_hooks) {
        HMODULE module = GetModuleHandleA(hook.module);
        if (!module)
            module = LoadLibraryA(hook.module);
        *hook.original = module ? reinterpret_cast<void*>(GetProcAddress(module, hook.function)) : nullptr;
    }
    InitializeCriticalSection(&g_traceLock);
    if (!trace.empty())
        g_trace = CreateFileW(trace.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    for (const Hook& hook : g_hooks) {
        if (*hook.original)
            Replace(*hook.original, hook.hook);
    }
    return true;
}

int RunProgram(const std::wstring& program, const std::wstring& arguments, unsigned killAt,
               const std::wstring& tracePath)
{
    SetEnvironmentVariableW(L"OV_KILL_AT", killAt ? std::to_wstring(killAt).c_str() : nullptr);
    SetEnvironmentVariableW(L"OV_KILL_TRACE", tracePath.empty() ? nullptr : tracePath.c_str());
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableW(L"OV_KILL_AT", nullptr);
    SetEnvironmentVariableW(L"OV_KILL_TRACE", nullptr);
    if (!started)
        return -1;
    int result = -1;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code))
            result = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

} // namespace killswitch
