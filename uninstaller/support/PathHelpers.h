#pragma once
// Path text functions and the well-known folders. Paths are wide strings; the
// functions built on MAX_PATH buffers return paths of 260 characters or more
// unchanged.
#include <string>

std::wstring FolderOf(const std::wstring& path);    // up to and including the last '\'
std::wstring FileNameOf(const std::wstring& path);  // after the last '\'
std::wstring ExtensionOf(const std::wstring& path); // after the last '.', anywhere in the path
std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension);
std::wstring FileTitleOf(const std::wstring& path); // file name without extension
std::wstring AddBackslash(const std::wstring& path);
std::wstring RemoveBackslash(const std::wstring& path);
std::wstring ParentOf(const std::wstring& path);
// A drive letter, ':' and '\' (C:\...), or a UNC name (\\server\share...): a path
// that names the same file whatever the working folder and drive.
bool IsAbsolutePath(const std::wstring& path);

std::wstring ExecutablePath();
std::wstring ExecutableFolder();
// The three folders below are remembered for the process once found non-empty;
// first use from several threads at once is safe.
std::wstring TempFolder();         // with trailing '\'
std::wstring ProgramFilesFolder(); // with trailing '\'
std::wstring DesktopFolder();      // the all-users desktop
std::wstring SpecialFolder(int folderId);
