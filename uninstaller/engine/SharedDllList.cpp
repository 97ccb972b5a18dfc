/*
 * Answers questions about shared files from a set of upper-cased value names read at construction,
 * and goes on to the registry functions for a path in that set.
 */
#include "SharedDllList.h"

#include "RegistryKey.h"
#include "SharedDlls.h"
#include "TextHelpers.h"

#include <windows.h>

SharedDllList::SharedDllList()
{
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_32KEY, true);
    // When the key cannot be opened the set stays empty, so Remove does nothing and Release
    // answers kSharedDllNoCount.
    if (key.OpenForRead(L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs")) {
        for (const std::wstring& name : key.EnumValueNames())
            names_.insert(UpperCase(name));
    }
}

bool SharedDllList::Names(const std::wstring& path) const
{
    return names_.count(UpperCase(path)) != 0;
}

void SharedDllList::Remove(const std::wstring& path)
{
    if (!Names(path))
        return;
    RemoveSharedDllEntry(path);
    names_.erase(UpperCase(path));
}

int SharedDllList::Release(const std::wstring& path)
{
    if (!Names(path))
        return kSharedDllNoCount;
    const int left = ReleaseSharedDll(path);
    // 0 means the value was deleted; after a lowered or an unreadable count it is still there, so
    // the name stays.
    if (left == 0)
        names_.erase(UpperCase(path));
    return left;
}
