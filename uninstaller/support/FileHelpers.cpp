#include "FileHelpers.h"

#include <windows.h>
#include <shlwapi.h>

#include <cwchar>

#include "KnownFolders.h"
#include "OvInstallLog.h"
#include "PathHelpers.h"
#include "ScopedHandle.h"
#include "TextHelpers.h"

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
    FindHandle find(FindFirstFileW(pattern.c_str(), &data));
    // A folder whose listing fails may hold anything.
    if (!find)
        return false;
    do {
        if (data.cFileName[0] != L'.')
            return false;
    } while (FindNextFileW(find.Get(), &data));
    return GetLastError() == ERROR_NO_MORE_FILES;
}

bool IsFileLocked(const std::wstring& path)
{
    if (path.empty())
        return false;
    WIN32_FIND_DATAW data;
    if (!FindHandle(FindFirstFileW(path.c_str(), &data)))
        return false;
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file;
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
    DWORD error = GetLastError();
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // A read-only file is refused like one in use: it is the record's to delete, so
    // the attribute goes first, and only a file really in use fails.
    if (error == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_READONLY)
        && SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        if (DeleteFileW(path.c_str())) {
            if (deleted)
                *deleted = true;
            return true;
        }
        error = GetLastError();
    }
    SetLastError(error);
    OvInstallLog::Instance()->Error(L"deleteFileError:" + path);
    return false;
}

bool DeleteFileAndPrune(const std::wstring& path)
{
    if (!DeleteExistingFile(path))
        return false;
    if (!path.empty())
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
    // RemoveDirectoryW takes a junction or a directory link away whatever its target
    // holds (Wine even removes the emptied target): a link is never removed and ends
    // the walk. The folder is looked at by its path, then opened as what it is (a
    // link not followed) and looked at again through the handle it is removed by,
    // so what goes is what was looked at. (Wine reports a host link through its path
    // only.)
    const std::wstring path = RemoveBackslash(folder);
    const auto isPlainFolder = [](DWORD attributes) {
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
               && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    };
    if (!isPlainFolder(GetFileAttributesW(path.c_str())))
        return false;
    KernelHandle handle(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_BASIC_INFO info;
    if (handle
        && (!GetFileInformationByHandleEx(handle.Get(), FileBasicInfo, &info, sizeof info)
            || !isPlainFolder(info.FileAttributes)))
        return false;
    // Removed only when empty: the system checks that as it removes it, with nothing
    // able to slip in between a look and the removal.
    FILE_DISPOSITION_INFO dispose = {TRUE};
    if (handle && SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &dispose, sizeof dispose)
        && handle.Close()) {
        if (removed)
            *removed = true;
        return true;
    }
    const DWORD error = GetLastError();
    handle.Reset();
    // Not removed: the walk goes on only past a folder that holds nothing but names
    // starting with '.', after the failure is logged; a listing that fails is not
    // empty.
    if (!IsFolderEmpty(folder))
        return false;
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
