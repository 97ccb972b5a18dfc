#include "OvUninstallDeleteFileWorker.h"

#include "FileHelpers.h"
#include "LockedFiles.h"
#include "OvUninstallProgress.h"
#include "PathHelpers.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// The folders above `folder`, nearest first, each with a trailing backslash.
std::vector<std::wstring> AncestorsOf(const std::wstring& folder)
{
    std::vector<std::wstring> ancestors;
    std::wstring current = RemoveBackslash(folder);
    for (;;) {
        const std::wstring parent = ParentOf(current);
        if (parent.empty() || parent == current || parent.size() >= current.size())
            return ancestors;
        ancestors.push_back(AddBackslash(parent));
        current = parent;
    }
}

} // namespace

void OvUninstallDeleteFileWorker::Work()
{
    // A folder can only have been emptied once the last listed file below it was
    // handled, so it is pruned then, not after every file: a folder search per file
    // would cost more than the deletions themselves. `pending` counts the listed files
    // not yet handled in and below each folder.
    std::unordered_map<std::wstring, int> pending;
    std::unordered_map<std::wstring, std::vector<std::wstring>> ancestors;
    for (const std::wstring& file : files_) {
        const std::wstring folder = FolderOf(file);
        ++pending[folder];
        auto found = ancestors.find(folder);
        if (found == ancestors.end())
            found = ancestors.emplace(folder, AncestorsOf(folder)).first;
        for (const std::wstring& above : found->second)
            ++pending[above];
    }

    const auto progress = OvUninstallProgress::Instance();
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        const std::wstring folder = FolderOf(*file);
        bool deleted = false;
        const bool gone = DeleteExistingFile(*file, &deleted);
        // A file that was not there is no step, as it never was one in the total.
        if (deleted || !gone)
            progress->Advance();
        if (!gone)
            MoveLockedFileAside(*file);
        const std::vector<std::wstring>& above = ancestors[folder];
        for (const std::wstring& parent : above)
            --pending[parent];
        // Also when none of its files was there any more: a run killed after their
        // deletion, before their folder's, left it to this one.
        if (--pending[folder] != 0)
            continue;
        // Up from the folder while each one is empty; a parent still waiting for
        // listed files below it is not even looked at: its turn comes later.
        if (!Remove(folder))
            continue;
        for (const std::wstring& parent : above) {
            if (pending[parent] != 0 || !Remove(parent))
                break;
        }
    }
}

bool OvUninstallDeleteFileWorker::Remove(const std::wstring& folder)
{
    bool removed = false;
    const bool goOn = RemoveEmptyFolder(folder, &removed);
    if (removed)
        removedFolders_.insert(folder);
    return goOn;
}
