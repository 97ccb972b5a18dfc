#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Changes one value of an existing HKEY_LOCAL_MACHINE key (32-bit view) for the
// length of a test and puts back what was there, or removes the value again when
// there was none.
class RegistryValueRestorer {
public:
    RegistryValueRestorer(const std::wstring& keyPath, const std::wstring& valueName);
    ~RegistryValueRestorer();
    RegistryValueRestorer(const RegistryValueRestorer&) = delete;
    RegistryValueRestorer& operator=(const RegistryValueRestorer&) = delete;

    void SetString(const std::wstring& value);
    void Remove();

private:
    std::wstring keyPath_;
    std::wstring valueName_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};
