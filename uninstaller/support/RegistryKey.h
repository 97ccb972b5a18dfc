#pragma once
// One open registry key below a predefined root, with the access mask (and so the
// registry view) used for every open, and whether keys are flushed on close.
// Paths use '\' or '/'; a path that starts with '\' is taken from the root, any
// other from the open key (or the root when none is open). Nothing here throws or
// logs: failures come back as false, empty or -1.
#include "ScopedHandle.h"

#include <windows.h>

#include <string>
#include <vector>

class RegistryKey {
public:
    enum Kind { KindOther = 0, KindString = 1, KindExpandString = 2, KindDword = 3, KindBinary = 4 };

    explicit RegistryKey(HKEY root = HKEY_LOCAL_MACHINE, REGSAM access = KEY_ALL_ACCESS, bool noFlush = true);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool Open(const std::wstring& path, bool create);
    // Opens for reading with the most the key allows: KEY_READ, else read-control with
    // query and enumerate, else query only; a lesser mask becomes the access.
    bool OpenForRead(const std::wstring& path);
    // A handle with read-control, query and enumerate rights, closed when the
    // caller drops it; none when the key does not open.
    RegistryHandle OpenHandle(const std::wstring& path);
    void Close();

    bool QueryValue(const std::wstring& name, int* kind, DWORD* size) const; // true when it exists
    std::wstring ReadString(const std::wstring& name) const;
    std::wstring ReadExpandString(const std::wstring& name) const; // not expanded
    DWORD ReadDword(const std::wstring& name) const;               // 0xFFFFFFFF unless a REG_DWORD
    LONG WriteString(const std::wstring& name, const std::wstring& text);
    LONG WriteExpandString(const std::wstring& name, const std::wstring& text);
    LONG WriteDword(const std::wstring& name, DWORD value);
    std::vector<std::wstring> EnumSubkeyNames() const;
    std::vector<std::wstring> EnumValueNames() const; // the default value is an empty name

    // Deletes the key and everything below it, deepest first, in this object's
    // registry view. True when the key itself was deleted. An empty path is refused.
    bool DeleteTree(const std::wstring& path);

    HKEY Root() const { return root_; }
    HKEY Key() const { return key_.Get(); }
    const std::wstring& Path() const { return path_; }
    REGSAM Access() const { return access_; }
    bool NoFlush() const { return noFlush_; }

private:
    struct Target {
        HKEY base;         // where the relative name starts
        std::wstring name; // relative to base
        std::wstring path; // path field after a successful open
    };
    Target Resolve(const std::wstring& path) const;
    REGSAM ViewBits() const { return access_ & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }
    void Adopt(HKEY key, const std::wstring& path);
    std::wstring ReadText(const std::wstring& name, DWORD wantedType) const;
    LONG WriteText(const std::wstring& name, const std::wstring& text, DWORD type);
    bool DeleteTreeBelow(HKEY base, const std::wstring& name);
    LONG DeleteKeyIn(HKEY base, const std::wstring& name) const;

    HKEY root_;
    RegistryHandle key_;
    std::wstring path_;
    REGSAM access_;
    bool noFlush_;
};

// Predefined key for its exact (case-sensitive) name; HKEY_CLASSES_ROOT otherwise.
HKEY RootKeyFromName(const std::wstring& name);
bool HasNoSubkeys(RegistryKey& key, const std::wstring& path);
// True for no values, or only a default value with empty text.
bool HasNoValues(RegistryKey& key, const std::wstring& path);
