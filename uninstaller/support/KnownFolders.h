#pragma once
// The folders the system and the shell own: Windows, System32, SysWOW64, both
// Program Files and their Common Files, ProgramData, Users, Public and its folders,
// every profile root, the Temp folders, AppData (Roaming, Local, LocalLow), Start
// Menu, Programs, Startup, Fonts and every other folder the shell knows, for the
// current user and for all users. Nothing that removes emptied folders may remove
// one of them, or a folder above one (a drive root included): emptied or not, they
// are not a product's to take.
#include <string>
#include <unordered_set>
#include <vector>

class KnownFolders {
public:
    // The machine's, asked of the system once (on first use, from any thread).
    static const KnownFolders& Instance();
    // Over the given folders (paths as any caller spells them).
    explicit KnownFolders(const std::vector<std::wstring>& folders);

    // True when `folder` is one of the known folders or lies above one, however it
    // is spelt: letter case, '/' for '\', "." and ".." pieces, a trailing backslash,
    // 8.3 short names of an existing folder, a "\\?\" prefix.
    bool IsKnownOrAncestor(const std::wstring& folder) const;

private:
    // From the system: every known folder's path (SHGetKnownFolderPath of each
    // folder the shell's known-folder manager lists), the program folders of both
    // registry views, the profile list, the Temp folders of the system and of the
    // user, and the Windows and system folders.
    static std::vector<std::wstring> FromSystem();
    // The form folders are compared in: the full path in upper case without a
    // trailing backslash (a drive root keeps its own).
    static std::wstring Normalised(const std::wstring& folder);

    std::unordered_set<std::wstring> protected_;
};
