#pragma once

#include "OvUninstallWorker.h"

#include <string>

// Runs one program that must be waited for; its exit code is not used.
class OvUninstallDoExecuteWorker : public OvUninstallWorker {
public:
    OvUninstallDoExecuteWorker(std::wstring file, std::wstring parameters, int showCommand)
        : file_(std::move(file)), parameters_(std::move(parameters)), showCommand_(showCommand)
    {}

protected:
    void Work() override;

private:
    const std::wstring file_;
    const std::wstring parameters_;
    const int showCommand_;
};
