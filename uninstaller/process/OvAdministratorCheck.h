#pragma once
// Whether the process runs as an administrator: its token's group list holds the
// built-in Administrators group. The group's attributes are not looked at, so a
// filtered token that lists the group for deny only passes too.
#include <windows.h>

#include <functional>
#include <vector>

class OvAdministratorCheck {
public:
    // The token's group list as TOKEN_GROUPS bytes; empty when it cannot be read.
    using GroupsSource = std::function<std::vector<BYTE>()>;

    // Reads the groups of the process token.
    OvAdministratorCheck();
    // Reads the groups from `source` instead (tests, and programs that must run as
    // someone else than Wine lets a process be).
    explicit OvAdministratorCheck(GroupsSource source);

    // False also when the token, the group list or the SID cannot be had.
    bool IsProcessElevated() const;

    // The process token's groups (TOKEN_GROUPS), sized by a first query.
    static std::vector<BYTE> ProcessTokenGroups();
    // True when `groups` (TOKEN_GROUPS bytes) lists the Administrators SID.
    static bool ListsAdministrators(const std::vector<BYTE>& groups);

private:
    GroupsSource source_;
};
