#pragma once

#include "OvUninstallWorker.h"

#include <string>
#include <vector>

// Deletes a component's files from the last to the first: one progress step each,
// a file that cannot be deleted is moved aside for deletion at restart, and once the
// last listed file of a folder was handled, the folder and the parents it leaves
// empty go when one of its files was deleted.
class OvUninstallDeleteFileWorker : public OvUninstallWorker {
public:
    explicit OvUninstallDeleteFileWorker(std::vector<std::wstring> files) : files_(std::move(files)) {}

protected:
    void Work() override;

private:
    const std::vector<std::wstring> files_;
};
