#pragma once

#include <string>
#include <unordered_set>

// The shared-DLL list's value names as they stood when a file step began, so that
// the thousands of files of a component that have no count cost no registry call.
// Changes go through RemoveSharedDllEntry and ReleaseSharedDll and keep the snapshot
// in step; during the step nothing else writes the list.
class SharedDllList {
public:
    SharedDllList();

    // RemoveSharedDllEntry, skipped for a path the list does not name.
    void Remove(const std::wstring& path);
    // ReleaseSharedDll; kSharedDllNoCount at once for a path the list does not name.
    int Release(const std::wstring& path);
    bool Names(const std::wstring& path) const;

private:
    // Upper-cased: value names are compared ignoring case.
    std::unordered_set<std::wstring> names_;
};
