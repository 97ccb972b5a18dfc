#include "SharedDllList.h"

#include "RegistryKey.h"
#include "SharedDlls.h"

#include <windows.h>

namespace {

std::wstring Folded(std::wstring name)
{
    if (!name.empty())
        CharUpperBuffW(&name[0], static_cast<DWORD>(name.size()));
    return name;
}

} // namespace

SharedDllList::SharedDllList()
{
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_32KEY, true);
    if (key.OpenForRead(L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs")) {
        for (const std::wstring& name : key.EnumValueNames())
            names_.insert(Folded(name));
    }
}

bool SharedDllList::Names(const std::wstring& path) const
{
    return names_.count(Folded(path)) != 0;
}

void SharedDllList::Remove(const std::wstring& path)
{
    if (!Names(path))
        return;
    RemoveSharedDllEntry(path);
    names_.erase(Folded(path));
}

int SharedDllList::Release(const std::wstring& path)
{
    if (!Names(path))
        return kSharedDllNoCount;
    const int left = ReleaseSharedDll(path);
    if (left == 0)
        names_.erase(Folded(path));
    return left;
}
