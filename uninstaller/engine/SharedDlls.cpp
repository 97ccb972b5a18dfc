/*
 * Deletes, lowers and reads the reference counts of shared files in the registry. Lowering and
 * reading share CountIn, which sorts a value into missing, unreadable or a count from 1 to
 * INT_MAX. ReleaseSharedDll then deletes or rewrites the value through the key CountIn opened,
 * using the kind it reported.
 */
#include "SharedDlls.h"

#include "OvInstallLog.h"
#include "RegistryKey.h"
#include "TextHelpers.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace {

const wchar_t kSharedDlls[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

} // namespace

void RemoveSharedDllEntry(const std::wstring& path)
{
    // An empty name would be the key's default value.
    if (path.empty())
        return;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    if (!key.Open(kSharedDlls, false))
        return;
    if (key.QueryValue(path, nullptr, nullptr))
        RegDeleteValueW(key.Key(), path.c_str());
    key.Close();
}

namespace {

// Reads the path's count from the open key: the count, or one of the answers
// besides a count; `kind` is the value's kind.
int CountIn(RegistryKey& key, const std::wstring& path, int& kind)
{
    kind = RegistryKey::KindOther;
    if (!key.Open(kSharedDlls, false) || !key.QueryValue(path, &kind, nullptr))
        return kSharedDllNoCount;
    // 0 for anything that is no count of references.
    long long count = 0;
    if (kind == RegistryKey::KindDword) {
        count = key.ReadDword(path);
    } else if (kind == RegistryKey::KindString) {
        try {
            count = TextToInt(key.ReadString(path));
        } catch (const std::exception&) {
            // Text that does not parse becomes 0, which the range test below turns into
            // kSharedDllUnreadable.
            count = 0;
        }
    }
    // Tested before the cast to int: a DWORD of 2147483653 does not fit one and could come out
    // negative, like the answers that are no count.
    if (count <= 0 || count > INT_MAX)
        return kSharedDllUnreadable;
    return static_cast<int>(count);
}

} // namespace

int ReleaseSharedDll(const std::wstring& path)
{
    if (path.empty())
        return kSharedDllNoCount;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | KEY_WOW64_32KEY, true);
    int kind = RegistryKey::KindOther;
    const int count = CountIn(key, path, kind);
    if (count == kSharedDllNoCount)
        return kSharedDllNoCount;
    if (count == kSharedDllUnreadable) {
        OvInstallLog::Instance()->Warning(L"SharedDLLs count not readable, the file and its count are kept: " + path);
        return kSharedDllUnreadable;
    }
    // The count is at least 1 here, so the result never meets the negative answers: 3 leaves 2,
    // and 1 leaves 0, which deletes the value.
    const int left = count - 1;
    if (left == 0)
        RegDeleteValueW(key.Key(), path.c_str());
    else if (kind == RegistryKey::KindDword)
        key.WriteDword(path, static_cast<DWORD>(left));
    else
        key.WriteString(path, IntText(left));
    return left;
}

int ReadSharedDllCount(const std::wstring& path)
{
    if (path.empty())
        return kSharedDllNoCount;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_32KEY, true);
    int kind = RegistryKey::KindOther;
    return CountIn(key, path, kind);
}
