/*
 * Creates a registry key for a test, fills it on request and deletes it with its content on
 * destruction. The open handle serves the setters and AddSubkey, while the deletion goes by path,
 * in the same view as the creation.
 */
#include "ScratchKey.h"

#include <stdexcept>

ScratchKey::ScratchKey(const std::wstring& path, REGSAM view) : path_(path), view_(view)
{
    // This call also opens an existing key, so the path must be one that nothing else uses: the
    // destructor deletes what is below it.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &key_,
                        nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the scratch registry key");
}

ScratchKey::~ScratchKey()
{
    RegCloseKey(key_);
    HKEY parent = nullptr;
    // The tree is removed in the view it was made in.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), 0, KEY_ALL_ACCESS | view_, &parent) == ERROR_SUCCESS) {
        // With a null subkey name this removes the values and subkeys but keeps the key itself. It
        // has to come first, because RegDeleteKeyExW refuses a key that still has subkeys.
        RegDeleteTreeW(parent, nullptr);
        RegCloseKey(parent);
    }
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path_.c_str(), view_, 0);
}

void ScratchKey::SetString(const std::wstring& name, const std::wstring& value)
{
    RegSetValueExW(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void ScratchKey::SetExpandString(const std::wstring& name, const std::wstring& value)
{
    RegSetValueExW(key_, name.c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void ScratchKey::SetDword(const std::wstring& name, DWORD value)
{
    RegSetValueExW(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::wstring ScratchKey::AddSubkey(const std::wstring& relative)
{
    HKEY sub = nullptr;
    if (RegCreateKeyExW(key_, relative.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &sub, nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a scratch subkey");
    RegCloseKey(sub);
    // For the path "Software\X" and the relative name "A\B" the result is "Software\X\A\B".
    return path_ + L"\\" + relative;
}
