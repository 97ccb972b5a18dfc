#pragma once

#include <string>

// A copy of the model probe program named after a product key, in its own scratch
// folder, so that the model it builds takes that key from its own file name.
class ProbeRun {
public:
    ProbeRun(const std::wstring& productKey, const std::wstring& folder);

    // Runs the probe in `mode`; returns its exit code. Output() then holds what it wrote.
    int Run(const std::wstring& mode, const std::wstring& extraArguments = L"");
    // A silent run as Uninstall.exe /silent makes it ("uninstall" mode), ended by the
    // kill switch before its change number `killAt` (0: never), with every change
    // traced to `tracePath` when given. Returns the exit code.
    int Uninstall(unsigned killAt = 0, const std::wstring& tracePath = L"");
    std::wstring Output() const;
    const std::wstring& ExecutablePath() const { return executable_; }
    const std::wstring& OutputPath() const { return output_; }

private:
    std::wstring executable_;
    std::wstring output_;
};
