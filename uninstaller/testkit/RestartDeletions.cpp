/*
 * Lists the file deletions registered for the next restart and triggers that restart through
 * Wine's wineboot. A test can look at the list, restart, and look again.
 */
#include "RestartDeletions.h"

#include <windows.h>

#include <cwchar>

#include "TestFiles.h"

std::vector<std::wstring> PendingDeletions()
{
    std::vector<std::wstring> items;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return items;
    DWORD size = 0;
    if (RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        // Two extra null characters close the list even when the stored data does not.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
        RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                         &size);
        for (const wchar_t* item = buffer.data(); item < buffer.data() + buffer.size() && *item;
             item += wcslen(item) + 2) // each source is followed by an empty target
            items.push_back(item);
    }
    RegCloseKey(key);
    return items;
}

int RestartSession()
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return RunProgram(std::wstring(system) + L"\\wineboot.exe", L"-r");
}
