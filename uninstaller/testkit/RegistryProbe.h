#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Reads the registry as a test sees it, in a given view (0 = the program's own).
namespace registryprobe {

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view = 0);
bool ValueExists(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view = 0);
// The value's type, REG_NONE when it is missing.
DWORD ValueType(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view = 0);
std::wstring Text(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view = 0);
DWORD Dword(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view = 0);
void SetText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
             DWORD type = REG_SZ, REGSAM view = 0);
void SetDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value, REGSAM view = 0);
void DeleteValue(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view = 0);
} // namespace registryprobe
