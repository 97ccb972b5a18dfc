#pragma once
// File-system tests and changes on wide paths. Failures come back as false, with
// one error line in the diagnostic log where a file or folder could not be changed.
#include <string>

bool FileExists(const std::wstring& path); // an entry that is not a folder
// Names starting with '.' do not count; a folder whose listing fails is not empty.
bool IsFolderEmpty(const std::wstring& folder);
bool IsFileLocked(const std::wstring& path); // exists but cannot be opened exclusively
// Deletes the file when it exists, a read-only one too (its attribute is cleared
// first). False only when deleting an existing file failed (logged
// "deleteFileError:"); `deleted`, when given, tells whether it was deleted now.
bool DeleteExistingFile(const std::wstring& path, bool* deleted = nullptr);
// Deletes the file when it exists and then, whether it did or not, the folders
// above it for as long as they are empty (RemoveEmptyFolders of its folder): a run
// started again after a kill between the deletion and the folders still takes the
// folders. True when the file is gone (or never existed).
bool DeleteFileAndPrune(const std::wstring& path);
// One step of RemoveEmptyFolders: removes the folder when it exists and is empty
// (failures logged "deleteDirError:"). True when the walk may go on to the parent:
// the folder was empty, whether or not it could be removed. A known shell folder or
// one above it (KnownFolders), and a folder that is a link (a reparse point), are
// never removed and end the walk. `removed`, when given, tells whether the folder
// was removed now.
bool RemoveEmptyFolder(const std::wstring& folder, bool* removed = nullptr);
// Removes the folder when it is empty, then each parent for as long as it is empty.
// A folder that cannot be removed is logged ("deleteDirError:") and its parent is
// still tried. The desktop folder, drive roots and the system's and the shell's own
// folders (and those above them) are never removed.
void RemoveEmptyFolders(const std::wstring& folder);
bool CreateFolderTree(const std::wstring& folder);
