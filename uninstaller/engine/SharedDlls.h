#pragma once
// The Windows shared-DLL list: one value per shared file under HKLM
// "Software\Microsoft\Windows\CurrentVersion\SharedDLLs" (the program's 32-bit
// view), named by the file's path and holding its reference count as a DWORD or as
// decimal text. An empty path names no file and changes nothing.
#include <string>

// Deletes the path's value when there is one.
void RemoveSharedDllEntry(const std::wstring& path);
// Lowers the path's count by one: -1 when there is no value for it, 0 when this was
// the last reference (the value is then deleted; so is a count that is not a
// number), otherwise the count left, written back in the value's own type.
int ReleaseSharedDll(const std::wstring& path);
