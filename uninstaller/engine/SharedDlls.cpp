/*
 * Edits the reference counts directly in the registry, opening the key anew for each call. When
 * the key cannot be opened, the call ends without a change.
 */
#include "SharedDlls.h"

#include "RegistryKey.h"
#include "TextHelpers.h"

#include <windows.h>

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

int ReleaseSharedDll(const std::wstring& path)
{
    if (path.empty())
        return -1;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | KEY_WOW64_32KEY, true);
    int kind = RegistryKey::KindOther;
    if (!key.Open(kSharedDlls, false) || !key.QueryValue(path, &kind, nullptr))
        return -1;
    // -1 stands for a count that cannot be read as a number. It gives left = -2, so such a value
    // takes the deletion path and 0 is returned.
    long long count = -1;
    if (kind == RegistryKey::KindDword) {
        count = key.ReadDword(path);
    } else if (kind == RegistryKey::KindString) {
        try {
            count = TextToInt(key.ReadString(path));
        } catch (const std::exception&) {
            count = -1;
        }
    }
    const long long left = count - 1;
    int result = 0;
    // A count of 1 gives 0 and the value is deleted; 3 gives 2, which is written back and
    // returned.
    if (left <= 0) {
        RegDeleteValueW(key.Key(), path.c_str());
    } else if (kind == RegistryKey::KindDword) {
        key.WriteDword(path, static_cast<DWORD>(left));
        // Only the return value is capped to the int range; the registry gets the full count.
        result = static_cast<int>(left > 0x7FFFFFFF ? 0x7FFFFFFF : left);
    } else {
        key.WriteString(path, IntText(static_cast<int>(left)));
        result = static_cast<int>(left);
    }
    key.Close();
    return result;
}
