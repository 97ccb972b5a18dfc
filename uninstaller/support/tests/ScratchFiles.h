#pragma once
// Small helpers for tests that work in the real (Wine) file system.
#include <string>

namespace testfiles {

// A new, empty folder below the temporary folder, with trailing '\'.
std::wstring MakeScratchFolder(const std::wstring& label);
// Removes a folder and everything in it.
void RemoveTree(const std::wstring& folder);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// Makes `link` a symbolic link to the folder `target` in the host's file system,
// with the host's ln: a program under Wine sees a folder that is a reparse point,
// as it sees a junction or a directory link on Windows (Wine's own
// CreateSymbolicLinkW makes nothing). True once the link is there.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target);
bool Exists(const std::wstring& path);
// Minutes the local clock is ahead of UTC right now (negative west of UTC).
long long LocalOffsetMinutes();

} // namespace testfiles
