#include "FileHelpers.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>

#include "KnownFolders.h"
#include "OvInstallLog.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

namespace {

bool IsExistingFolder(const std::wstring& path)
{
    if (path.empty())
        return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool FileExists(const std::wstring& path)
{
    if (path.empty())
        return false;
    // The attributes of the exact name: no wildcard in a recorded path can match other
    // files, and it costs a fraction of a directory search.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolderEmpty(const std::wstring& folder)
{
    const std::wstring pattern = AddBackslash(folder) + L"*.*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool empty = true;
    do {
        if (data.cFileName[0] != L'.') {
            empty = false;
            break;
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return empty;
}

bool IsFileLocked(const std::wstring& path)
{
    if (path.empty())
        return false;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(file);
    return false;
}

bool DeleteExistingFile(const std::wstring& path, bool* deleted)
{
    if (deleted)
        *deleted = false;
    // Deleted first and looked at only when that fails: the files handed here almost
    // always exist, and one call per file is what a large product's removal costs.
    if (!path.empty() && DeleteFileW(path.c_str())) {
        if (deleted)
            *deleted = true;
        return true;
    }
    const DWORD error = GetLastError();
    if (!FileExists(path))
        return true;
    SetLastError(error);
    OvInstallLog::Instance()->Error(L"deleteFileError:" + path);
    return false;
}

bool DeleteFileAndPrune(const std::wstring& path)
{
    bool deleted = false;
    if (!DeleteExistingFile(path, &deleted))
        return false;
    if (deleted)
        RemoveEmptyFolders(FolderOf(path));
    return true;
}

bool RemoveEmptyFolder(const std::wstring& folder, bool* removed)
{
    if (removed)
        *removed = false;
    if (folder.empty())
        return false;
    // The system's and the shell's folders (Windows, Program Files, Temp, Public
    // Documents ...) and every folder above one were never the product's to take,
    // however empty they are: the walk stops there.
    if (KnownFolders::Instance().IsKnownOrAncestor(folder))
        return false;
    // The desktop and a drive root stay whatever they hold.
    if (EqualsIgnoringCase(AddBackslash(folder), AddBackslash(DesktopFolder())))
        return false;
    if (PathIsRootW(AddBackslash(folder).c_str()))
        return false;
    // Tried first: an empty folder then costs no search of its content.
    if (RemoveDirectoryW(folder.c_str())) {
        if (removed)
            *removed = true;
        return true;
    }
    const DWORD error = GetLastError();
    // Already gone (the usual case for a recorded folder the file step emptied).
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return false;
    if (!IsExistingFolder(RemoveBackslash(folder)) || !IsFolderEmpty(folder))
        return false;
    // Empty but for names starting with '.': the failure is logged and the walk goes on.
    SetLastError(error);
    OvInstallLog::Instance()->Error(L"deleteDirError:" + folder);
    return true;
}

void RemoveEmptyFolders(const std::wstring& start)
{
    std::wstring folder = start;
    while (RemoveEmptyFolder(folder)) {
        const std::wstring parent = ParentOf(folder);
        // A path the shell cannot shorten (too long, no parent) is its own parent.
        if (parent.empty() || EqualsIgnoringCase(RemoveBackslash(parent), RemoveBackslash(folder)))
            return;
        folder = parent;
    }
}

bool CreateFolderTree(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    if (PathFileExistsW(folder.c_str()))
        return true;
    if (PathIsRootW(folder.c_str()))
        return true;
    if (folder.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        OvInstallLog::Instance()->Error(L"CreateDirError:" + folder);
        return false;
    }
    wchar_t parent[MAX_PATH + 2] = {};
    wcsncpy(parent, folder.c_str(), MAX_PATH - 1);
    PathRemoveBackslashW(parent);
    PathRemoveFileSpecW(parent);
    if (folder == parent)
        return false;
    if (!CreateFolderTree(parent))
        return false;
    if (!CreateDirectoryW(folder.c_str(), nullptr) && !CreateDirectoryW(folder.c_str(), nullptr)) {
        OvInstallLog::Instance()->Error(L"CreateDirError:" + folder);
        return false;
    }
    return true;
}
