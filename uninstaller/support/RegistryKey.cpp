#include "RegistryKey.h"

#include <algorithm>

namespace {

// A floor for the read buffer, not a limit: ReadText takes the larger of this and the size the
// value reports.
const size_t kReadBufferBytes = 16384;

// Replaces '/' by '\' and drops one trailing '\'; separators alone give empty.
std::wstring Normalise(const std::wstring& path)
{
    std::wstring p = path;
    std::replace(p.begin(), p.end(), L'/', L'\\');
    if (p.find_first_not_of(L'\\') == std::wstring::npos)
        return std::wstring();
    if (!p.empty() && p.back() == L'\\')
        p.pop_back();
    return p;
}

int KindOf(DWORD type)
{
    switch (type) {
    case REG_SZ: return RegistryKey::KindString;
    case REG_EXPAND_SZ: return RegistryKey::KindExpandString;
    case REG_DWORD: return RegistryKey::KindDword;
    case REG_BINARY: return RegistryKey::KindBinary;
    default: return RegistryKey::KindOther;
    }
}

typedef LONG(WINAPI* RegDeleteKeyExWFn)(HKEY, LPCWSTR, REGSAM, DWORD);

} // namespace

RegistryKey::RegistryKey(HKEY root, REGSAM access, bool noFlush) : root_(root), access_(access), noFlush_(noFlush) {}

RegistryKey::~RegistryKey()
{
    Close();
}

RegistryKey::Target RegistryKey::Resolve(const std::wstring& path) const
{
    const bool absolute = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
    std::wstring p = Normalise(path);
    if (absolute && !p.empty())
        p.erase(0, 1);
    Target t;
    if (!absolute && key_) {
        t.base = key_.Get();
        t.name = p;
        t.path = p.empty() ? path_ : path_ + L"\\" + p;
    } else {
        t.base = root_;
        t.name = p;
        t.path = p;
    }
    return t;
}

void RegistryKey::Adopt(HKEY key, const std::wstring& path)
{
    Close();
    key_.Reset(key);
    path_ = path;
}

bool RegistryKey::Open(const std::wstring& path, bool create)
{
    Target t = Resolve(path);
    HKEY opened = nullptr;
    LONG rc;
    if (create && !t.name.empty())
        rc = RegCreateKeyExW(t.base, t.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr, &opened,
                             nullptr);
    else
        rc = RegOpenKeyExW(t.base, t.name.c_str(), 0, access_, &opened);
    if (rc != ERROR_SUCCESS)
        return false;
    Adopt(opened, t.path);
    return true;
}

bool RegistryKey::OpenForRead(const std::wstring& path)
{
    Target t = Resolve(path);
    const REGSAM masks[] = {KEY_READ, READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, KEY_QUERY_VALUE};
    for (size_t i = 0; i < sizeof masks / sizeof masks[0]; ++i) {
        const REGSAM mask = ViewBits() | masks[i];
        HKEY opened = nullptr;
        if (RegOpenKeyExW(t.base, t.name.c_str(), 0, mask, &opened) == ERROR_SUCCESS) {
            Adopt(opened, t.path);
            if (i > 0)
                access_ = mask;
            return true;
        }
    }
    return false;
}

RegistryHandle RegistryKey::OpenHandle(const std::wstring& path)
{
    Target t = Resolve(path);
    RegistryHandle opened;
    if (RegOpenKeyExW(t.base, t.name.c_str(), 0, ViewBits() | READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                      opened.Receive())
        != ERROR_SUCCESS)
        return RegistryHandle();
    return opened;
}

void RegistryKey::Close()
{
    if (!key_)
        return;
    if (!noFlush_)
        RegFlushKey(key_.Get());
    key_.Reset();
    path_.clear();
}

bool RegistryKey::QueryValue(const std::wstring& name, int* kind, DWORD* size) const
{
    DWORD type = REG_NONE, bytes = 0;
    if (!key_ || RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) {
        if (kind)
            *kind = KindOther;
        if (size)
            *size = 0;
        return false;
    }
    if (kind)
        *kind = KindOf(type);
    if (size)
        *size = bytes;
    return true;
}

std::wstring RegistryKey::ReadText(const std::wstring& name, DWORD wantedType) const
{
    DWORD size = 0;
    if (!QueryValue(name, nullptr, &size) || size == 0)
        return std::wstring();
    // The buffer follows the value's size, so long values (a long PATH) are read
    // whole; two spare NULs end text stored without one.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const size_t bytes = std::max<size_t>(kReadBufferBytes, size);
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 2, L'\0');
        DWORD type = REG_NONE;
        DWORD got = static_cast<DWORD>(bytes);
        LONG rc =
            RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (rc == ERROR_MORE_DATA) { // grew since the size query
            size = got;
            continue;
        }
        if (rc != ERROR_SUCCESS || type != wantedType)
            return std::wstring();
        return std::wstring(buffer.data());
    }
    return std::wstring();
}

std::wstring RegistryKey::ReadString(const std::wstring& name) const
{
    return ReadText(name, REG_SZ);
}

std::wstring RegistryKey::ReadExpandString(const std::wstring& name) const
{
    return ReadText(name, REG_EXPAND_SZ);
}

DWORD RegistryKey::ReadDword(const std::wstring& name) const
{
    DWORD type = REG_NONE, value = 0, size = sizeof value;
    if (!key_
        || RegQueryValueExW(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size)
               != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof value)
        return 0xFFFFFFFF;
    return value;
}

LONG RegistryKey::WriteText(const std::wstring& name, const std::wstring& text, DWORD type)
{
    if (!key_)
        return ERROR_INVALID_HANDLE;
    const std::wstring upToNul(text.c_str());
    return RegSetValueExW(key_.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(upToNul.c_str()),
                          static_cast<DWORD>((upToNul.size() + 1) * sizeof(wchar_t)));
}

LONG RegistryKey::WriteString(const std::wstring& name, const std::wstring& text)
{
    return WriteText(name, text, REG_SZ);
}

LONG RegistryKey::WriteExpandString(const std::wstring& name, const std::wstring& text)
{
    return WriteText(name, text, REG_EXPAND_SZ);
}

LONG RegistryKey::WriteDword(const std::wstring& name, DWORD value)
{
    if (!key_)
        return ERROR_INVALID_HANDLE;
    return RegSetValueExW(key_.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::vector<std::wstring> RegistryKey::EnumSubkeyNames() const
{
    std::vector<std::wstring> names;
    DWORD count = 0, longest = 0;
    if (!key_
        || RegQueryInfoKeyW(key_.Get(), nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr)
               != ERROR_SUCCESS)
        return names;
    std::vector<wchar_t> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = longest + 1;
        if (RegEnumKeyExW(key_.Get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            names.emplace_back(buffer.data(), length);
    }
    return names;
}

std::vector<std::wstring> RegistryKey::EnumValueNames() const
{
    std::vector<std::wstring> names;
    DWORD count = 0, longest = 0;
    if (!key_
        || RegQueryInfoKeyW(key_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longest, nullptr,
                            nullptr, nullptr)
               != ERROR_SUCCESS)
        return names;
    std::vector<wchar_t> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i) {
        DWORD length = longest + 1;
        if (RegEnumValueW(key_.Get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            names.emplace_back(buffer.data(), length);
    }
    return names;
}

LONG RegistryKey::DeleteKeyIn(HKEY base, const std::wstring& name) const
{
    // Looked up at each call: systems without the 64-bit aware API lack it.
    HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
    auto deleteKeyEx =
        advapi ? reinterpret_cast<RegDeleteKeyExWFn>(reinterpret_cast<void*>(GetProcAddress(advapi, "RegDeleteKeyExW")))
               : nullptr;
    if (deleteKeyEx)
        return deleteKeyEx(base, name.c_str(), ViewBits(), 0);
    return RegDeleteKeyW(base, name.c_str());
}

bool RegistryKey::DeleteTreeBelow(HKEY base, const std::wstring& name)
{
    RegistryHandle handle;
    if (RegOpenKeyExW(base, name.c_str(), 0, ViewBits() | READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                      handle.Receive())
        == ERROR_SUCCESS) {
        DWORD count = 0, longest = 0;
        if (RegQueryInfoKeyW(handle.Get(), nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr)
            == ERROR_SUCCESS) {
            std::vector<wchar_t> buffer(longest + 1);
            for (DWORD i = count; i-- > 0;) {
                DWORD length = longest + 1;
                // Subkey names are used as they are: a '/' in a name is part of the name.
                if (RegEnumKeyExW(handle.Get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)
                    == ERROR_SUCCESS)
                    DeleteTreeBelow(handle.Get(), std::wstring(buffer.data(), length));
            }
        }
        // Closed before the key itself is deleted below its parent.
        handle.Reset();
    }
    return DeleteKeyIn(base, name) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteTree(const std::wstring& path)
{
    Target t = Resolve(path);
    // An empty path would name the root or the open key itself: refuse rather than
    // wipe everything below it.
    if (t.name.empty())
        return false;
    return DeleteTreeBelow(t.base, t.name);
}

HKEY RootKeyFromName(const std::wstring& name)
{
    static const struct {
        const wchar_t* name;
        HKEY key;
    } roots[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
    };
    for (const auto& r : roots)
        if (name == r.name)
            return r.key;
    return HKEY_CLASSES_ROOT;
}

bool HasNoSubkeys(RegistryKey& key, const std::wstring& path)
{
    if (!key.OpenForRead(path))
        return false;
    const bool none = key.EnumSubkeyNames().empty();
    key.Close();
    return none;
}

bool HasNoValues(RegistryKey& key, const std::wstring& path)
{
    if (!key.OpenForRead(path))
        return false;
    const std::vector<std::wstring> names = key.EnumValueNames();
    bool none;
    if (names.empty())
        none = true;
    else if (names.size() > 1 || !names[0].empty())
        none = false;
    else
        none = key.ReadString(L"").empty();
    key.Close();
    return none;
}
