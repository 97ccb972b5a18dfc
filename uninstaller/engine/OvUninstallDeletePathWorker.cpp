/*
 * Walks the recorded folders in reverse, so a child listed after its parent is handled before the
 * parent's turn.
 */
#include "OvUninstallDeletePathWorker.h"

#include "FileHelpers.h"
#include "OvUninstallProgress.h"

void OvUninstallDeletePathWorker::Work()
{
    const auto progress = OvUninstallProgress::Instance();
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        progress->Advance();
        RemoveEmptyFolders(*folder);
    }
}
