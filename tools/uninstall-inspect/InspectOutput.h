#pragma once

#include <windows.h>

#include <string>

// Where the inspector's report goes: standard output or a file, as UTF-8. Every
// line is written through at once, because the model may end the process from
// inside a confirmation.
class InspectOutput {
public:
    // Empty path: standard output. A file is created or truncated.
    explicit InspectOutput(const std::wstring& path);
    ~InspectOutput();
    InspectOutput(const InspectOutput&) = delete;
    InspectOutput& operator=(const InspectOutput&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Line(const std::wstring& text);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool ownsHandle_ = false;
};
