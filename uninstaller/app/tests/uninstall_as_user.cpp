// Test helper: Uninstall.exe as a user without administrator rights would start it.
// Wine gives every process the Administrators group, so this entry point hands the
// start-up the process token's groups without it. Everything else is the program's.
#include <windows.h>

#include <cstring>
#include <vector>

#include "OvAdministratorCheck.h"
#include "OvUninstallApp.h"

namespace {

std::vector<BYTE> GroupsWithoutAdministrators()
{
    std::vector<BYTE> groups = OvAdministratorCheck::ProcessTokenGroups();
    if (groups.size() < sizeof(TOKEN_GROUPS))
        return groups;
    auto* list = reinterpret_cast<TOKEN_GROUPS*>(groups.data());
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return std::vector<BYTE>();
    DWORD kept = 0;
    for (DWORD i = 0; i < list->GroupCount; ++i)
        if (!EqualSid(list->Groups[i].Sid, administrators))
            list->Groups[kept++] = list->Groups[i];
    list->GroupCount = kept;
    FreeSid(administrators);
    return groups;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    return OvUninstallApp::Run(instance, commandLine, OvAdministratorCheck(&GroupsWithoutAdministrators));
}
