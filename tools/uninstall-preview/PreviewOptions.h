#pragma once

#include <string>
#include <vector>

// The previewer's command line. The silent switches are left to the uninstaller's
// own parser, which reads the whole command line; they are accepted here so that
// they are not taken for mistakes.
class PreviewOptions {
public:
    // `arguments` without the program name. False on a bad argument; Error() says why.
    bool Parse(const std::vector<std::wstring>& arguments);

    bool WantsHelp() const { return help_; }
    bool RunsConfirmation() const { return confirm_; }
    // After a confirmation that lets the run start, run the real removal.
    bool RunsRemoval() const { return remove_; }
    // Before anything else, create what the records name and is missing.
    bool LaysDown() const { return layDown_; }
    // Node keys (as the report prints them) of components to take out of the selection.
    const std::vector<std::wstring>& Deselected() const { return deselected_; }
    // Where the report goes; empty for standard output.
    const std::wstring& OutputPath() const { return outputPath_; }
    const std::wstring& Error() const { return error_; }

    static std::wstring Usage();

private:
    bool help_ = false;
    bool confirm_ = true;
    bool remove_ = false;
    bool layDown_ = false;
    std::vector<std::wstring> deselected_;
    std::wstring outputPath_;
    std::wstring error_;
};
