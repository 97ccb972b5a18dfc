#pragma once
// The command line as the rest of the program sees it: only the silent switch.
#include <string>

class IUninstallCmdParse {
public:
    virtual bool IsSilent() const = 0;
    // commandLine is the tail handed to the entry point, without the program name.
    virtual void Parse(const std::wstring& commandLine) = 0;
    virtual ~IUninstallCmdParse() = default;
};
