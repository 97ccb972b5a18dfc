#include "OvUninstallDeleteFileWorker.h"

#include "FileHelpers.h"
#include "LockedFiles.h"
#include "OvUninstallProgress.h"
#include "PathHelpers.h"

#include <unordered_map>
#include <unordered_set>

void OvUninstallDeleteFileWorker::Work()
{
    // A folder can only have been emptied once its last listed file was handled, so
    // it is pruned then, not after every file: a folder search per file would cost
    // more than the deletions themselves.
    std::unordered_map<std::wstring, int> pending;
    for (const std::wstring& file : files_)
        ++pending[FolderOf(file)];
    std::unordered_set<std::wstring> deletedIn;

    const auto progress = OvUninstallProgress::Instance();
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        progress->Advance();
        const std::wstring folder = FolderOf(*file);
        bool deleted = false;
        if (!DeleteExistingFile(*file, &deleted))
            MoveLockedFileAside(*file);
        if (deleted)
            deletedIn.insert(folder);
        if (--pending[folder] == 0 && deletedIn.count(folder))
            RemoveEmptyFolders(folder);
    }
}
