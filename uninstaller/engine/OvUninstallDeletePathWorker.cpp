#include "OvUninstallDeletePathWorker.h"

#include "FileHelpers.h"
#include "OvUninstallProgress.h"

void OvUninstallDeletePathWorker::Work()
{
    const auto progress = OvUninstallProgress::Instance();
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        progress->Advance();
        // Looking for a folder that is gone costs Windows a search of its parent.
        if (!removedFolders_.count(folder->empty() || folder->back() == L'\\' ? *folder : *folder + L'\\'))
            RemoveEmptyFolders(*folder);
    }
}
