#pragma once
// Runs programs for the self-removal tests and waits for them.
#include <windows.h>

#include <string>

namespace batchrun {

// Runs `batch` in the command interpreter without a console, as the hidden launch
// does, and waits for it; the interpreter's exit code, or -1 when it could not be
// started or did not end within two minutes. `workingFolder` is its current folder
// (empty: this process's).
int RunHidden(const std::wstring& batch, const std::wstring& workingFolder = std::wstring());
// Starts `commandLine`; the process handle, or null.
HANDLE Start(const std::wstring& commandLine);
// Waits for `process` (closed afterwards); its exit code, or -1.
int WaitAndClose(HANDLE process, DWORD milliseconds = 120000);
// Waits until `path` is gone, looking every 100 ms for at most `milliseconds`.
bool WaitUntilGone(const std::wstring& path, DWORD milliseconds);

} // namespace batchrun
