#pragma once
// The install record kept as INI text in the system's ANSI code page: read whole
// into a tree when the object is made, changed in memory, written back whole by
// Save. Values are addressed as section "|" key, so '.' is an ordinary character
// in section names and keys (they are often file names or versions).
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "IniRecordBytes.h"
#include "OvUninstallLog.h"
#include "RecordFileText.h"

class OvUninstallIniLog : public OvUninstallLog {
public:
    // Reads the file when one exists at `path`; a file that cannot be read or
    // parsed gives an empty record and the warning "read isu log Error".
    explicit OvUninstallIniLog(const std::wstring& path);
    ~OvUninstallIniLog() override;

    // An existing section is moved to the end of the record and saved at once.
    void OpenSection(const std::wstring& section) override;
    std::wstring GetValue(const std::wstring& section, const std::wstring& key,
                          const std::wstring& defaultValue) override;
    // Before any OpenSection this writes into the section with the empty name.
    void SetValue(const std::wstring& key, const std::wstring& value) override;
    std::vector<std::wstring> GetSectionEntries(const std::wstring& section) override;
    // Sections and keys that stand before the first section, in order.
    std::vector<std::wstring> GetSectionNames() override;
    bool IsEmpty() override;
    // Failure leaves the file untouched and writes "write isu log error".
    void Save() override;
    void RemoveSection(const std::wstring& section) override;
    // Returns `ident`; sets `is64Bit` from the component's tree-path entry.
    std::wstring GetRealIdent(const std::wstring& ident, const std::wstring& caption, bool& is64Bit) override;
    bool IsXmlFormat() override;
    std::size_t GetEntryCount(const std::wstring& section) override;
    // Section and key are taken by their exact names, so a '|' or a '.' in either
    // is an ordinary character here.
    bool SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override;
    bool RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override;
    // Kept as the entries of a section of their own at the end of the file, named
    // so that no component section has its name.
    std::vector<std::wstring> GetNotes() override;
    void AddNote(const std::wstring& key, const std::wstring& kind) override;
    void RemoveNotes() override;

private:
    typedef boost::property_tree::wptree Tree;

    void Read();
    const Tree* FindSection(const std::wstring& section) const;
    // The top-level node of that exact name, none for the notes' own.
    Tree* FindTopLevel(const std::wstring& section);

    std::wstring path_;
    std::wstring currentSection_;
    Tree tree_;
    // Kept between saves: a large record is saved after every component, and a
    // save then converts only what changed since the last one.
    IniRecordBytes bytes_;
    std::string saveBytes_;
};
