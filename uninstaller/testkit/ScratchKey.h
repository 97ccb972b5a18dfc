#pragma once

#include <windows.h>

#include <string>

// A registry key below HKEY_LOCAL_MACHINE in the 32-bit view (what the uninstaller
// sees), created for one test and removed with everything below it afterwards.
class ScratchKey {
public:
    explicit ScratchKey(const std::wstring& path);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    void SetString(const std::wstring& name, const std::wstring& value);
    void SetDword(const std::wstring& name, DWORD value);
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    HKEY key_ = nullptr;
};
