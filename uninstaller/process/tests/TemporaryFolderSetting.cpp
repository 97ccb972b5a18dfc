#include "TemporaryFolderSetting.h"

#include <windows.h>

TemporaryFolderSetting::TemporaryFolderSetting(const std::wstring& folder)
{
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
        std::vector<wchar_t> old(32768, L'\0');
        const DWORD got = GetEnvironmentVariableW(name, old.data(), static_cast<DWORD>(old.size()));
        saved_.push_back({name, got ? std::optional<std::wstring>(old.data()) : std::nullopt});
        SetEnvironmentVariableW(name, folder.c_str());
    }
}

TemporaryFolderSetting::~TemporaryFolderSetting()
{
    for (const auto& [name, value] : saved_)
        SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
}
