#pragma once

#include "OvUninstallWorker.h"

#include <string>
#include <unordered_set>
#include <vector>

// Removes a component's folders from the last to the first: one progress step
// each, a folder only when empty, and every parent it leaves empty with it. A
// folder in `removedFolders` (trailing backslash) is gone already with the parents
// it left empty: only its step is counted.
class OvUninstallDeletePathWorker : public OvUninstallWorker {
public:
    OvUninstallDeletePathWorker(std::vector<std::wstring> folders,
                                const std::unordered_set<std::wstring>& removedFolders)
        : folders_(std::move(folders)), removedFolders_(removedFolders)
    {
    }

protected:
    void Work() override;

private:
    const std::vector<std::wstring> folders_;
    const std::unordered_set<std::wstring>& removedFolders_;
};
