/*
 * Reads and changes single registry values for tests, opening and closing the key within each call
 * so that no handle outlives it. The view flag is added to the access rights, which selects the
 * 32-bit or 64-bit registry. Readers turn a missing key or value into a fixed result, while the
 * setters create a missing key first and return silently when that fails.
 */
#include "RegistryProbe.h"

#include <cwchar>
#include <vector>

namespace registryprobe {

namespace {

HKEY OpenKey(HKEY root, const std::wstring& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Opens the key when it exists and creates it otherwise; null on failure. The caller closes the
// handle.
HKEY CreateKey(HKEY root, const std::wstring& path, REGSAM view)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view)
{
    HKEY key = OpenKey(root, path, KEY_READ | view);
    if (key)
        RegCloseKey(key);
    return key != nullptr;
}

DWORD ValueType(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view)
{
    HKEY key = OpenKey(root, path, KEY_READ | view);
    if (!key)
        return REG_NONE;
    // With no data buffer the query fetches just the type. A missing key and a missing value give
    // the same answer.
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        type = REG_NONE;
    RegCloseKey(key);
    return type;
}

bool ValueExists(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view)
{
    return ValueType(root, path, name, view) != REG_NONE;
}

std::wstring Text(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view)
{
    HKEY key = OpenKey(root, path, KEY_READ | view);
    if (!key)
        return L"";
    DWORD size = 0;
    std::wstring text;
    // The first query asks for the size in bytes. The buffer gets one more character, so the text
    // ends in a null even if the stored data has none: "ab" stored with its null is 6 bytes, which
    // gives 4 characters.
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
        // Copies up to the first null, so a multi-string value yields its first string.
        text = buffer.data();
    }
    RegCloseKey(key);
    return text;
}

DWORD Dword(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view)
{
    HKEY key = OpenKey(root, path, KEY_READ | view);
    // This preset is what the caller gets when the key or the value is missing.
    DWORD value = 0xDEADBEEF, size = sizeof value;
    if (key) {
        RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
    }
    return value;
}

void SetText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text, DWORD type,
             REGSAM view)
{
    HKEY key = CreateKey(root, path, view);
    if (!key)
        return;
    // The size is in bytes and includes the closing null, as the registry expects for text: "ab"
    // is written as 6 bytes.
    RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void SetDword(HKEY root, const std::wstring& path, const std::wstring& name, DWORD value, REGSAM view)
{
    HKEY key = CreateKey(root, path, view);
    if (!key)
        return;
    RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void DeleteValue(HKEY root, const std::wstring& path, const std::wstring& name, REGSAM view)
{
    // Opens without creating, so deleting from a missing key does not leave a new key behind.
    HKEY key = OpenKey(root, path, KEY_ALL_ACCESS | view);
    if (!key)
        return;
    RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
}

} // namespace registryprobe
