#pragma once

#include "ScopedHandle.h"

#include <windows.h>

#include <string>

// Where the previewer's report goes: standard output or a file, as UTF-8. Every
// line is written through at once, because the model may end the process from
// inside a confirmation.
class PreviewOutput {
public:
    // Empty path: standard output. A file is created or truncated.
    explicit PreviewOutput(const std::wstring& path);
    PreviewOutput(const PreviewOutput&) = delete;
    PreviewOutput& operator=(const PreviewOutput&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Line(const std::wstring& text);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    // The file, when the report goes to one; standard output is not ours to close.
    KernelHandle file_;
};
