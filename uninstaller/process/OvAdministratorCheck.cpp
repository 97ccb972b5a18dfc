#include "OvAdministratorCheck.h"

#include "OvInstallLog.h"
#include "ScopedHandle.h"

namespace {

// Frees the SID on every way out.
class AdministratorsSid {
public:
    AdministratorsSid()
    {
        SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
        if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                      0, 0, &sid_))
            sid_ = nullptr;
    }
    ~AdministratorsSid()
    {
        if (sid_)
            FreeSid(sid_);
    }
    AdministratorsSid(const AdministratorsSid&) = delete;
    AdministratorsSid& operator=(const AdministratorsSid&) = delete;
    PSID Get() const { return sid_; }

private:
    PSID sid_ = nullptr;
};

} // namespace

OvAdministratorCheck::OvAdministratorCheck() : source_(&OvAdministratorCheck::ProcessTokenGroups) {}

OvAdministratorCheck::OvAdministratorCheck(GroupsSource source) : source_(std::move(source)) {}

bool OvAdministratorCheck::IsProcessElevated() const
{
    return source_ && ListsAdministrators(source_());
}

std::vector<BYTE> OvAdministratorCheck::ProcessTokenGroups()
{
    std::vector<BYTE> groups;
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()))
        return groups;
    DWORD size = 0;
    if (GetTokenInformation(token.Get(), TokenGroups, nullptr, 0, &size)
        || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        OvInstallLog::Instance()->Error(L"GetTokenInformation Failure");
    } else {
        groups.assign(size, 0);
        if (!GetTokenInformation(token.Get(), TokenGroups, groups.data(), size, &size)) {
            OvInstallLog::Instance()->Error(L"GetTokenInformation Failure");
            groups.clear();
        }
    }
    return groups;
}

bool OvAdministratorCheck::ListsAdministrators(const std::vector<BYTE>& groups)
{
    if (groups.size() < sizeof(DWORD))
        return false;
    AdministratorsSid administrators;
    if (!administrators.Get()) {
        OvInstallLog::Instance()->Error(L"AllocateAndInitializeSid Failure");
        return false;
    }
    const TOKEN_GROUPS* list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
    // A count the bytes cannot hold is a damaged list, not a long one.
    const size_t room = (groups.size() - offsetof(TOKEN_GROUPS, Groups)) / sizeof(SID_AND_ATTRIBUTES);
    if (list->GroupCount > room)
        return false;
    for (DWORD i = 0; i < list->GroupCount; ++i) {
        PSID sid = list->Groups[i].Sid;
        if (sid && IsValidSid(sid) && EqualSid(sid, administrators.Get()))
            return true;
    }
    return false;
}
