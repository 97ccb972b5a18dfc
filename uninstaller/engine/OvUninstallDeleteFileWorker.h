#pragma once

#include "OvUninstallWorker.h"

#include <string>
#include <unordered_set>
#include <vector>

// Deletes a component's files from the last to the first: one progress step for
// each that exists, a file that cannot be deleted is moved aside for deletion at
// restart, and once the last listed file of a folder was handled, the folder and
// the parents it leaves empty go when one of its files was deleted. The folders it
// removes are added to `removedFolders`, each with a trailing backslash.
class OvUninstallDeleteFileWorker : public OvUninstallWorker {
public:
    OvUninstallDeleteFileWorker(std::vector<std::wstring> files, std::unordered_set<std::wstring>& removedFolders)
        : files_(std::move(files)), removedFolders_(removedFolders)
    {}

protected:
    void Work() override;

private:
    bool Remove(const std::wstring& folder);

    const std::vector<std::wstring> files_;
    std::unordered_set<std::wstring>& removedFolders_;
};
