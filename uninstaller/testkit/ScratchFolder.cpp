/*
 * Creates a uniquely named folder below the temporary folder and, on destruction, deletes its
 * content from the innermost folders outwards.
 */
#include "ScratchFolder.h"

#include "TestFiles.h"

#include <windows.h>

#include <stdexcept>

namespace {

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these entries would recurse into the folder itself or its parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + name;
            // Windows refuses to delete read-only files, so the attribute is cleared first; the
            // directory test below uses the attributes found earlier.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + L"\\");
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        // An open search can keep the folder from being removed.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + UniqueName(L"ovmodel") + L"\\";
    if (!CreateDirectoryW(path_.c_str(), nullptr))
        throw std::runtime_error("cannot create the scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(path_);
}
