#pragma once

#include "OvUninstallLog.h"

#include <string>
#include <utility>
#include <vector>

// An install record held only in memory, for building trees from a table of
// sections without files. Reads behave like a record file's; writes change memory.
class FakeRecord : public OvUninstallLog {
public:
    // Entries are a list rather than a map, so they keep the order they were given in and a table
    // may even repeat a key; lookups then find the first.
    struct Section {
        std::wstring name;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
    };

    // Takes the table by value and moves it in, so the record owns its data and later writes do
    // not touch the caller's copy.
    explicit FakeRecord(std::vector<Section> sections);

    void OpenSection(const std::wstring& section) override;
    std::wstring GetValue(const std::wstring& section, const std::wstring& key,
                          const std::wstring& defaultValue) override;
    void SetValue(const std::wstring& key, const std::wstring& value) override;
    std::vector<std::wstring> GetSectionEntries(const std::wstring& section) override;
    std::vector<std::wstring> GetSectionNames() override;
    bool IsEmpty() override;
    void Save() override;
    void RemoveSection(const std::wstring& section) override;
    std::wstring GetRealIdent(const std::wstring& ident, const std::wstring& caption, bool& is64Bit) override;
    bool IsXmlFormat() override;
    std::size_t GetEntryCount(const std::wstring& section) override;
    bool SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override;
    bool RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override;
    std::vector<std::wstring> GetNotes() override;
    void AddNote(const std::wstring& key, const std::wstring& kind) override;
    void RemoveNotes() override;

private:
    // Hands out a pointer into sections_, valid until that list changes.
    Section* Find(const std::wstring& name);

    std::vector<Section> sections_;
    // Stored apart from the sections, so notes do not show among section names, yet they keep
    // IsEmpty false.
    std::vector<std::pair<std::wstring, std::wstring>> notes_;
    // The target of SetValue, empty until OpenSection is called. RemoveSection does not reset it,
    // so a later SetValue creates the removed section again.
    std::wstring current_;
};
