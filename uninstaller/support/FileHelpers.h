#pragma once
// File-system tests and changes on wide paths. Failures come back as false, with
// one error line in the diagnostic log where a file or folder could not be changed.
#include <string>

bool FileExists(const std::wstring& path);       // an entry that is not a folder
bool IsFolderEmpty(const std::wstring& folder);  // names starting with '.' do not count
bool IsFileLocked(const std::wstring& path);     // exists but cannot be opened exclusively
// Deletes the file, then the folders it leaves empty, upwards; the desktop folder
// itself is never removed. True when the file is gone (or never existed).
bool DeleteFileAndPrune(const std::wstring& path);
bool CreateFolderTree(const std::wstring& folder);
