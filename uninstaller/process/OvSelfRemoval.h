#pragma once
// The last act of a complete interactive removal: the executable cannot delete
// itself, so a hidden batch does it once the process has ended (see
// OvSelfRemovalBatch). When the batch cannot name the files safely, the executable
// and its folder are registered for deletion at the next restart instead. A folder
// of the system's or the shell's (KnownFolders: the Desktop, the Windows folder ...)
// is never removed, emptied or not.
#include <string>

#include "OvSelfRemovalBatch.h"

class OvSelfRemoval {
public:
    using ShortNames = OvSelfRemovalBatch::ShortNames;

    enum class Outcome {
        kBatchStarted, // the batch was written and launched
        kAtRestart,    // no safe batch: registered for deletion at the next restart
        kNothing,      // the batch could not be written; the executable stays
    };

    // Writes the batch for the running executable, starts it hidden and ends the
    // process with exit code 0. Returns (and the executable stays until a restart,
    // or for good when not even that could be arranged) when no batch was started.
    static void StartSelfRemoval();
    // The same for `executable` in `folder` (with trailing backslash).
    static void StartSelfRemoval(const std::wstring& executable, const std::wstring& folder,
                                 ShortNames shortNames = ShortNames::kUse);

    // The steps before the process ends, for `executable` in `folder`: clears the
    // executable's read-only, hidden and system attributes, then writes the batch and
    // starts it, or registers the files for deletion at restart when no safe batch
    // can be written. The launch's own result is ignored.
    static Outcome WriteAndLaunch(const std::wstring& executable, const std::wstring& folder,
                                  std::wstring* batchPath = nullptr, ShortNames shortNames = ShortNames::kUse);

    // Whether WriteAndLaunch would leave the executable to the next restart, asked
    // before it runs (the completion window counts it among the files deleted at
    // restart): one file, the executable.
    static bool RemovesAtRestart(const std::wstring& executable, const std::wstring& folder,
                                 ShortNames shortNames = ShortNames::kUse);

    // The folder (with trailing backslash) the batch is written into and started
    // from: the temporary folder, under its short name when the long one holds what
    // the interpreter would expand on the command line ("%", "!"), else the Windows
    // folder's Temp. Empty when none of them qualifies.
    static std::wstring BatchFolder(ShortNames shortNames = ShortNames::kUse);

    // "runas" from Windows Vista on (or when the version is unknown), else "open".
    static const wchar_t* LaunchVerb();
};
