#pragma once
// TMP and TEMP of this process, and so of the programs it starts, set to a folder
// for the object's life and put back afterwards.
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::wstring& folder);
    ~TemporaryFolderSetting();
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::vector<std::pair<const wchar_t*, std::optional<std::wstring>>> saved_;
};
