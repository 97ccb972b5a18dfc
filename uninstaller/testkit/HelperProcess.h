#pragma once

#include <windows.h>

#include <string>

// The test helper program (ov_test_helper.exe, or a copy of it) started in another
// process. For the holding modes the constructor returns once the helper is in
// place; the destructor releases it and waits for its end.
class HelperProcess {
public:
    // Starts `program` (default: the helper beside the test) with "<mode> <target>"
    // and, for the holding modes, the name of the event that releases it.
    HelperProcess(const std::wstring& mode, const std::wstring& target, const std::wstring& program = L"");
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    // Lets a holding helper end and waits for it; its exit code (-1 when not started).
    int Finish();
    // The helper's path beside the running test program.
    static std::wstring DefaultProgram();

private:
    HANDLE process_ = nullptr;
    HANDLE stop_ = nullptr;
    HANDLE ready_ = nullptr;
    int exitCode_ = -1;
};
