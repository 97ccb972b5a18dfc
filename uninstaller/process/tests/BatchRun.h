#pragma once
// Runs programs for the self-removal tests and waits for them.
#include <windows.h>

#include <set>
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

// The batches in `folder` named as the self-removal names them ("{GUID}.bat"), as
// full paths.
std::set<std::wstring> BatchesIn(const std::wstring& folder);
// The Windows folder's Temp, with trailing backslash: where the batch goes when the
// temporary folder cannot be named safely on a command line.
std::wstring WindowsTempFolder();
bool IsEmptyFolder(const std::wstring& folder);

// What became of a probe started as the uninstaller at the end of a complete run.
struct ProbeRemoval {
    int exitCode = -1;
    bool programGone = false; // the program and its emptied folder
    bool batchGone = false;   // no batch left in `temp` nor in the Windows folder's Temp
};
// Copies selfremoval_probe.exe (beside this program) to folder + "Uninstall.exe",
// gives the copy `attributes` (0: as copied), starts it with `arguments` and TMP and
// TEMP set to `temp` (empty: as they are), and waits up to `milliseconds` for the
// program, its folder and its batch to go.
ProbeRemoval RemoveProbe(const std::wstring& folder, const std::wstring& temp,
                         const std::wstring& arguments = std::wstring(), DWORD attributes = 0,
                         DWORD milliseconds = 30000);

} // namespace batchrun
