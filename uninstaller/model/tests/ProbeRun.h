#pragma once

#include <string>

// A copy of the model probe program named after a product key, in its own scratch
// folder, so that the model it builds takes that key from its own file name.
class ProbeRun {
public:
    ProbeRun(const std::wstring& productKey, const std::wstring& folder);

    // Runs the probe in `mode`; returns its exit code. Output() then holds what it wrote.
    int Run(const std::wstring& mode, const std::wstring& extraArguments = L"");
    std::wstring Output() const;
    const std::wstring& ExecutablePath() const { return executable_; }
    const std::wstring& OutputPath() const { return output_; }

private:
    std::wstring executable_;
    std::wstring output_;
};
