#pragma once
// The batch file that removes the uninstaller's executable after the process has
// ended, then its folder when that is empty, then itself.
//
// The command interpreter reads a batch as bytes in its own code page (the
// console's, or the ANSI one when it has no console), expands every "%" and splits
// lines at CR LF. So each path is written in a form the interpreter reads back as
// the same file: ASCII as it is, otherwise its 8.3 short name (ASCII), otherwise the
// bytes of a code page that the ANSI and the OEM code page agree on; "%" doubled.
// A path with none of these forms is not written at all: a misread name could
// delete another file. The pause between tries is the system folder's own ping, so
// that no "ping" found first in the working folder or on PATH is run instead.
#include <optional>
#include <string>

class OvSelfRemovalBatch {
public:
    // How often the executable's deletion is tried (about a second apart) before the
    // batch gives up on it and goes on with the folder.
    static const int kDefaultTries = 300;

    enum class ShortNames { kUse, kIgnore };

    // `folder` ends in a backslash and is written only when it exists as a folder.
    // At least one try is made.
    OvSelfRemovalBatch(const std::wstring& executable, const std::wstring& folder, int tries = kDefaultTries,
                       ShortNames shortNames = ShortNames::kUse);

    // The batch's bytes, lines ending in CR LF; empty when a path cannot be named
    // safely for the interpreter.
    std::string Text() const;
    // Writes Text() to `batchPath` (created or truncated). False, and nothing
    // written, when Text() is empty or the file cannot be written.
    bool Write(const std::wstring& batchPath) const;
    // Writes a batch's text to `batchPath`; false when the file cannot be written.
    static bool WriteText(const std::string& text, const std::wstring& batchPath);

    // `path` as the interpreter must read it inside double quotes, or none.
    static std::optional<std::string> PathForInterpreter(const std::wstring& path,
                                                         ShortNames shortNames = ShortNames::kUse);
    // The 8.3 form of an existing path; empty when it has none.
    static std::wstring ShortPathOf(const std::wstring& path);

private:
    std::wstring executable_;
    std::wstring folder_;
    int tries_;
    ShortNames shortNames_;
};
