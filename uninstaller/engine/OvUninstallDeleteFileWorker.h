#pragma once

#include "OvUninstallWorker.h"

#include <string>
#include <vector>

// Deletes a component's files from the last to the first: one progress step each,
// the folders a file leaves empty go with it, and a file that cannot be deleted is
// moved aside for deletion at restart.
class OvUninstallDeleteFileWorker : public OvUninstallWorker {
public:
    explicit OvUninstallDeleteFileWorker(std::vector<std::wstring> files) : files_(std::move(files)) {}

protected:
    void Work() override;

private:
    const std::vector<std::wstring> files_;
};
