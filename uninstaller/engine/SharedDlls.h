#pragma once
// The Windows shared-DLL list: one value per shared file under HKLM
// "Software\Microsoft\Windows\CurrentVersion\SharedDLLs" (the program's 32-bit
// view), named by the file's path and holding its reference count as a DWORD or as
// decimal text. An empty path names no file and changes nothing.
#include <string>

// What ReleaseSharedDll answers besides a count.
const int kSharedDllNoCount = -1;
const int kSharedDllUnreadable = -2;

// Deletes the path's value when there is one.
void RemoveSharedDllEntry(const std::wstring& path);
// Lowers the path's count by one: kSharedDllNoCount when there is no value for it,
// 0 when this was the last reference (the value is then deleted), otherwise the
// count left, written back in the value's own type. A count that cannot be read as
// one (text that is no number, a type other than a DWORD or text, zero, negative or
// beyond the int range) is left as it is, with a warning naming the value, and
// answers kSharedDllUnreadable: another product may still need the file.
int ReleaseSharedDll(const std::wstring& path);
// The path's count as ReleaseSharedDll reads it, without changing it:
// kSharedDllNoCount, kSharedDllUnreadable (without a warning) or the count.
int ReadSharedDllCount(const std::wstring& path);
