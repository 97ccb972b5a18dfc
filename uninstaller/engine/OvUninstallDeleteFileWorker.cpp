#include "OvUninstallDeleteFileWorker.h"

#include "FileHelpers.h"
#include "LockedFiles.h"
#include "OvUninstallProgress.h"

void OvUninstallDeleteFileWorker::Work()
{
    const auto progress = OvUninstallProgress::Instance();
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        progress->Advance();
        if (!DeleteFileAndPrune(*file))
            MoveLockedFileAside(*file);
    }
}
