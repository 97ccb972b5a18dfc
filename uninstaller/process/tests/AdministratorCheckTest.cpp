// The administrator check on group lists made up here (Wine's own token always
// lists the Administrators group) and on the process's real token.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <cstring>
#include <string>
#include <vector>

#include "OvAdministratorCheck.h"

namespace {

struct Group {
    const wchar_t* sid; // SDDL form; null for a missing SID
    DWORD attributes;
};

// TOKEN_GROUPS bytes as GetTokenInformation lays them out: the entries, then the
// SIDs they point at, all in one block.
std::vector<BYTE> GroupList(const std::vector<Group>& groups)
{
    std::vector<std::vector<BYTE>> sids;
    for (const Group& g : groups) {
        PSID sid = nullptr;
        std::vector<BYTE> bytes;
        if (g.sid && ConvertStringSidToSidW(g.sid, &sid)) {
            bytes.assign(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
            LocalFree(sid);
        }
        sids.push_back(bytes);
    }
    const size_t head = offsetof(TOKEN_GROUPS, Groups) + groups.size() * sizeof(SID_AND_ATTRIBUTES);
    size_t size = head;
    for (const auto& s : sids)
        size += s.size();
    std::vector<BYTE> block(size < sizeof(TOKEN_GROUPS) ? sizeof(TOKEN_GROUPS) : size, 0);
    auto* list = reinterpret_cast<TOKEN_GROUPS*>(block.data());
    list->GroupCount = static_cast<DWORD>(groups.size());
    size_t at = head;
    for (size_t i = 0; i < groups.size(); ++i) {
        list->Groups[i].Attributes = groups[i].attributes;
        if (sids[i].empty())
            continue;
        std::memcpy(block.data() + at, sids[i].data(), sids[i].size());
        list->Groups[i].Sid = block.data() + at;
        at += sids[i].size();
    }
    return block;
}

const DWORD kEnabled = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED | SE_GROUP_OWNER;
// As in a UAC-filtered token, where the group can only deny access.
const DWORD kDenyOnly = SE_GROUP_USE_FOR_DENY_ONLY | SE_GROUP_MANDATORY | SE_GROUP_OWNER;

TEST(AdministratorCheck, GroupLists)
{
    struct Case {
        const char* label;
        std::vector<Group> groups;
        bool administrator;
    } cases[] = {
        {"administrators enabled", {{L"S-1-1-0", 7}, {L"S-1-5-32-544", kEnabled}}, true},
        {"administrators for deny only (attributes not looked at)", {{L"S-1-5-32-544", kDenyOnly}}, true},
        {"administrators first of many", {{L"S-1-5-32-544", 0}, {L"S-1-5-32-545", 7}, {L"S-1-5-11", 7}}, true},
        {"users and everyone", {{L"S-1-5-32-545", 7}, {L"S-1-1-0", 7}, {L"S-1-5-11", 7}}, false},
        {"another alias of the built-in domain", {{L"S-1-5-32-547", 7}}, false},
        {"a domain's admins group", {{L"S-1-5-21-1-2-3-512", 7}}, false},
        {"a missing SID, then administrators", {{nullptr, 7}, {L"S-1-5-32-544", 7}}, true},
        {"no groups", {}, false},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> list = GroupList(c.groups);
        EXPECT_EQ(OvAdministratorCheck::ListsAdministrators(list), c.administrator) << c.label;
        OvAdministratorCheck check([&list] { return list; });
        EXPECT_EQ(check.IsProcessElevated(), c.administrator) << c.label;
    }
}

TEST(AdministratorCheck, DamagedListsAreNoAdministrator)
{
    std::vector<BYTE> list = GroupList({{L"S-1-5-32-544", kEnabled}});
    auto* groups = reinterpret_cast<TOKEN_GROUPS*>(list.data());
    groups->GroupCount = 1000000;
    EXPECT_FALSE(OvAdministratorCheck::ListsAdministrators(list)) << "a count beyond the bytes";
    EXPECT_FALSE(OvAdministratorCheck::ListsAdministrators({})) << "nothing read";
    EXPECT_FALSE(OvAdministratorCheck::ListsAdministrators({1, 0})) << "shorter than the count";
    EXPECT_FALSE(OvAdministratorCheck(nullptr).IsProcessElevated()) << "no source";
    EXPECT_FALSE(OvAdministratorCheck([] { return std::vector<BYTE>(); }).IsProcessElevated());
}

TEST(AdministratorCheck, WinesProcessTokenListsAdministrators)
{
    EXPECT_FALSE(OvAdministratorCheck::ProcessTokenGroups().empty());
    EXPECT_TRUE(OvAdministratorCheck().IsProcessElevated());
}

} // namespace
