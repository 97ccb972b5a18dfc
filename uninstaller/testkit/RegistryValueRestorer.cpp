/*
 * Saves one registry value on construction and writes it back on destruction, with its type and
 * raw bytes. A test changes the value in between with SetString or Remove. The object must
 * therefore exist before the first change.
 */
#include "RegistryValueRestorer.h"

RegistryValueRestorer::RegistryValueRestorer(const std::wstring& keyPath, const std::wstring& valueName)
    : keyPath_(keyPath), valueName_(valueName)
{
    DWORD size = 0;
    // The first call gets type and size, the second the data. RRF_NOEXPAND keeps variables such as
    // %TEMP% unexpanded; otherwise the expanded text would be written back.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, keyPath.c_str(), valueName.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type_, nullptr,
                     &size)
        == ERROR_SUCCESS) {
        data_.resize(size);
        existed_ = RegGetValueW(HKEY_LOCAL_MACHINE, keyPath.c_str(), valueName.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                                &type_, data_.data(), &size)
                   == ERROR_SUCCESS;
        // The second call reports the bytes really delivered, which can be fewer than the size
        // first announced.
        data_.resize(size);
    }
}

RegistryValueRestorer::~RegistryValueRestorer()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    // A value that was absent before is deleted again, and not left behind empty.
    if (existed_)
        RegSetValueExW(key, valueName_.c_str(), 0, type_, data_.data(), static_cast<DWORD>(data_.size()));
    else
        RegDeleteValueW(key, valueName_.c_str());
    RegCloseKey(key);
}

void RegistryValueRestorer::SetString(const std::wstring& value)
{
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), valueName_.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void RegistryValueRestorer::Remove()
{
    RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), valueName_.c_str());
}
