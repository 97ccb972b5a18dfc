#pragma once
// The install record kept as an XML document: under the first top-level <ALL>,
// one <Entry Caption=".." GUID=".."> per component, whose child elements are its
// entries (element name = kind, text = object, so an entry reads "object=kind").
// Texts are stored escaped twice: once by the record, once by the XML writer.
// The system only takes sections out of these records and changes entries' kinds;
// the adding operations fix the layout.
#include <memory>
#include <string>
#include <vector>

#include "OvUninstallLog.h"
#include "OvXmlEntryIndex.h"

class OvXmlDocument;

class OvUninstallXmlLog : public OvUninstallLog {
public:
    // Loads the file when one exists; a file the parser cannot read leaves what it
    // kept and is not reported. Otherwise a new document with only a declaration.
    explicit OvUninstallXmlLog(const std::wstring& path);
    ~OvUninstallXmlLog() override;

    // Adds a new <Entry> for `section` under <ALL> (made when missing).
    void OpenSection(const std::wstring& section) override;
    // The kind (element name) of the first entry whose object (text) is `key`.
    std::wstring GetValue(const std::wstring& section, const std::wstring& key,
                          const std::wstring& defaultValue) override;
    // Adds to the <Entry> the last OpenSection made, unless a read that found a
    // section (and so moved the document's position to it) came between.
    void SetValue(const std::wstring& key, const std::wstring& value) override;
    std::vector<std::wstring> GetSectionEntries(const std::wstring& section) override;
    // The GUID of every <Entry>, in order.
    std::vector<std::wstring> GetSectionNames() override;
    bool IsEmpty() override;
    // A document that cannot be encoded or written leaves the file as it was and
    // writes "write xml log error: <why>: <path>" to the diagnostic log.
    void Save() override;
    void RemoveSection(const std::wstring& section) override;
    // The first Caption or GUID, in document order, that contains the ident's
    // component key ignoring case; empty when none. `is64Bit` is left alone.
    std::wstring GetRealIdent(const std::wstring& ident, const std::wstring& caption, bool& is64Bit) override;
    bool IsXmlFormat() override;
    std::size_t GetEntryCount(const std::wstring& section) override;
    // Renames the first child element of the section's <Entry> whose text is
    // `key` to `kind` (encoded as SetValue names it); every other byte of the file
    // stays. False for an empty `kind`: an element needs a name. Like a read that
    // finds the section, it leaves the position on that Entry.
    bool SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override;
    // Like a read that finds the section, it leaves the position on that Entry.
    bool RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override;
    // Kept as the child elements (named and filled as entries are) of a top-level
    // <UninstallNotes> after <ALL>: the record's readers look only inside <ALL>.
    std::vector<std::wstring> GetNotes() override;
    void AddNote(const std::wstring& key, const std::wstring& kind) override;
    void RemoveNotes() override;

private:
    // The entries of the document as it stands (built again after a change).
    OvXmlEntryIndex& Index();
    // Leaves the position on the first <Entry> whose Caption or GUID is `section`.
    bool FindEntry(const std::wstring& section);
    // As FindEntry, and that Entry's children decoded; none (position unchanged)
    // when no Entry has the section.
    const std::vector<OvXmlEntryIndex::Item>* FindItems(const std::wstring& section);
    // Leaves the position on the section's child element `item` (one of those
    // FindItems gave), entered, so that the element is the current one.
    void EnterItem(const std::vector<OvXmlEntryIndex::Item>& items,
                   std::vector<OvXmlEntryIndex::Item>::const_iterator item);
    // Leaves the position on the notes' element; false when there is none.
    bool FindNotes();

    std::wstring path_;
    std::unique_ptr<OvXmlDocument> document_;
    std::unique_ptr<OvXmlEntryIndex> index_;
};
