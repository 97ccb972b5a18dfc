#pragma once

#include <windows.h>

#include <string>

// A registry key below HKEY_LOCAL_MACHINE, by default in the 32-bit view (what the
// uninstaller sees; KEY_WOW64_64KEY for the 64-bit view), created for one test and
// removed with everything below it afterwards.
class ScratchKey {
public:
    explicit ScratchKey(const std::wstring& path, REGSAM view = 0);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    void SetString(const std::wstring& name, const std::wstring& value);
    void SetDword(const std::wstring& name, DWORD value);
    void SetExpandString(const std::wstring& name, const std::wstring& value);
    // A subkey below this one, created when missing; its path relative to HKLM.
    std::wstring AddSubkey(const std::wstring& relative);
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    REGSAM view_ = 0;
    HKEY key_ = nullptr;
};
