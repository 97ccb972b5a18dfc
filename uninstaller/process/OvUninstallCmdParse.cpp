#include "OvUninstallCmdParse.h"

#include <windows.h>
#include <shellapi.h>

#include "TextHelpers.h"

std::shared_ptr<IUninstallCmdParse> OvUninstallCmdParse::Instance()
{
    static std::shared_ptr<IUninstallCmdParse> instance = std::make_shared<OvUninstallCmdParse>();
    return instance;
}

bool OvUninstallCmdParse::IsSilent() const
{
    return silent_;
}

void OvUninstallCmdParse::Parse(const std::wstring& commandLine)
{
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(commandLine.c_str(), &count);
    if (!args)
        return;
    for (int i = 0; i < count; ++i) {
        const std::wstring arg = args[i];
        if (EqualsIgnoringCase(arg, L"-silent") || EqualsIgnoringCase(arg, L"/silent")
            || EqualsIgnoringCase(arg, L"/quiet"))
            silent_ = true;
    }
    LocalFree(args);
}
