/*
 * Creates a uniquely named folder for a test and deletes it with its content on destruction.
 */
#include "ScratchFolder.h"

#include "ScratchFiles.h"
#include "TestFiles.h"

#include <windows.h>

#include <stdexcept>

ScratchFolder::ScratchFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + UniqueName(L"ovmodel") + L"\\";
    // Fails also when the folder already exists, so the destructor cannot remove a folder this
    // object did not create.
    if (!CreateDirectoryW(path_.c_str(), nullptr))
        throw std::runtime_error("cannot create the scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    testfiles::RemoveTree(path_);
}
