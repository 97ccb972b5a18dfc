#pragma once

#include "OvUninstallWorker.h"

#include <string>
#include <vector>

// Removes a component's folders from the last to the first: one progress step
// each, a folder only when empty, and every parent it leaves empty with it.
class OvUninstallDeletePathWorker : public OvUninstallWorker {
public:
    explicit OvUninstallDeletePathWorker(std::vector<std::wstring> folders) : folders_(std::move(folders)) {}

protected:
    void Work() override;

private:
    const std::vector<std::wstring> folders_;
};
