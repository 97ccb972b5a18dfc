#pragma once
// The last act of a complete interactive removal: the executable cannot delete
// itself, so a hidden batch in the temporary folder does it once the process has
// ended (see OvSelfRemovalBatch).
#include <string>

class OvSelfRemoval {
public:
    // Writes the batch for the running executable, starts it hidden and ends the
    // process with exit code 0. Returns (and the executable stays) only when the
    // batch could not be written.
    static void StartSelfRemoval();
    // The same for `executable` in `folder` (with trailing backslash).
    static void StartSelfRemoval(const std::wstring& executable, const std::wstring& folder);

    // The steps before the process ends, for `executable` in `folder`: clears the
    // executable's read-only, hidden and system attributes, writes the batch and
    // starts it. False when no batch was written; the launch's own result is ignored.
    static bool WriteAndLaunch(const std::wstring& executable, const std::wstring& folder,
                               std::wstring* batchPath = nullptr);

    // "runas" from Windows Vista on (or when the version is unknown), else "open".
    static const wchar_t* LaunchVerb();
};
