// What both record forms do alike for the uninstaller's own bookkeeping: one entry
// taken out of a section, and notes kept beside the sections until a removal ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "OvUninstallIniLog.h"
#include "OvUninstallXmlLog.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

namespace {

typedef std::vector<std::wstring> Strings;

struct Form {
    const char* name;
    const wchar_t* file;
    std::string bytes; // sections A>x0 (three entries, two with the same object) and B>x0
};

// Both forms hold the same record: in INI an entry is object=kind, in XML the kind is the element
// name and the object its text. The > of a section name is an entity in XML and must be read back
// as > for the shared expectations to hold.
const Form kForms[] = {
    {"INI", L"record.isu",
     "[A>x0]\r\nC:\\P=CreateFolder\r\nC:\\a.dll=FileCopy\r\nC:\\b.dll=FileCopy3\r\n[B>x0]\r\nC:\\Q=CreateFolder\r\n"},
    {"XML", L"record.xml",
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL>\r\n<Entry Caption=\"A&gt;x0\" GUID=\"A&gt;x0\">"
     "<CreateFolder>C:\\P</CreateFolder><FileCopy>C:\\a.dll</FileCopy><FileCopy3>C:\\b.dll</FileCopy3></Entry>\r\n"
     "<Entry Caption=\"B&gt;x0\" GUID=\"B&gt;x0\"><CreateFolder>C:\\Q</CreateFolder></Entry>\r\n</ALL>\r\n"},
};

// Runs each test once per form on a record file of its own. Open builds a new object from that
// file, so a second Open sees only what Save has written.
class RecordEdits : public ::testing::TestWithParam<Form> {
protected:
    void SetUp() override
    {
        folder_ = recordtest::ScratchFolder(L"record-edits");
        // Joined without a separator, so the folder path has to end in one.
        path_ = folder_ + GetParam().file;
        // A failure here is fatal in SetUp, so the test body is skipped; TearDown still runs.
        ASSERT_TRUE(testfiles::WriteBytes(path_, GetParam().bytes));
    }
    void TearDown() override { testfiles::RemoveTree(folder_); }
    std::unique_ptr<OvUninstallLog> Open() const
    {
        if (std::wstring(GetParam().file).find(L".xml") != std::wstring::npos)
            return std::unique_ptr<OvUninstallLog>(new OvUninstallXmlLog(path_));
        return std::unique_ptr<OvUninstallLog>(new OvUninstallIniLog(path_));
    }

    std::wstring folder_;
    std::wstring path_;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Form;
// without it the parameter would be printed as raw bytes.
void PrintTo(const Form& form, std::ostream* os)
{
    *os << form.name;
}

TEST_P(RecordEdits, RemoveEntryTakesOutOnlyTheEntryWithThatObjectAndKind)
{
    const struct {
        const char* what;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* kind;
        Strings left; // of A>x0; empty: nothing removed
    } cases[] = {
        {"the middle entry", L"A>x0", L"C:\\a.dll", L"FileCopy", {L"C:\\P=CreateFolder", L"C:\\b.dll=FileCopy3"}},
        {"the last entry", L"A>x0", L"C:\\b.dll", L"FileCopy3", {L"C:\\P=CreateFolder", L"C:\\a.dll=FileCopy"}},
        {"the object with another kind", L"A>x0", L"C:\\b.dll", L"FileCopy", {}},
        {"an object of another section", L"B>x0", L"C:\\a.dll", L"FileCopy", {}},
        {"no such section", L"Z>x0", L"C:\\a.dll", L"FileCopy", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have saved a shorter record, so each one starts from the full
        // bytes again.
        ASSERT_TRUE(testfiles::WriteBytes(path_, GetParam().bytes));
        std::unique_ptr<OvUninstallLog> record = Open();
        const Strings before = record->GetSectionEntries(L"A>x0");
        // An empty left stands for a removal that finds nothing: RemoveEntry must return false and
        // A>x0 keep its three entries. Asking for b.dll as FileCopy must not match its FileCopy3
        // entry.
        EXPECT_EQ(record->RemoveEntry(c.section, c.key, c.kind), !c.left.empty());
        EXPECT_EQ(record->GetSectionEntries(L"A>x0"), c.left.empty() ? before : c.left);
        EXPECT_EQ(record->GetSectionEntries(L"B>x0"), (Strings{L"C:\\Q=CreateFolder"}));
        EXPECT_EQ(testfiles::ReadBytes(path_), GetParam().bytes) << "memory only until Save";
        // Also runs when nothing was removed: a save without changes must give back the same
        // entries.
        record->Save();
        EXPECT_EQ(Open()->GetSectionEntries(L"A>x0"), c.left.empty() ? before : c.left);
    }
}

TEST_P(RecordEdits, NotesStayApartFromTheSectionsAndLastUntilRemoved)
{
    std::unique_ptr<OvUninstallLog> record = Open();
    const Strings sections = record->GetSectionNames();
    record->AddNote(L"HKEY_LOCAL_MACHINE\x7fSoftware\\P\\Settings", L"PendingKey");
    record->AddNote(L"C:\\ProgramData\\P\\p.ini", L"ResetINI");
    // The characters &, < and > have a meaning in XML markup, so this name shows whether a note
    // survives being written and read there.
    record->AddNote(L"C:\\a&b<c>.ini", L"ResetINI");
    record->AddNote(L"C:\\ProgramData\\P\\p.ini", L"ResetINI");
    // Four calls give three notes: the second p.ini adds nothing and does not move the first, as
    // the order compared is that of first adding.
    const Strings notes = {L"HKEY_LOCAL_MACHINE\x7fSoftware\\P\\Settings=PendingKey",
                           L"C:\\ProgramData\\P\\p.ini=ResetINI", L"C:\\a&b<c>.ini=ResetINI"};
    EXPECT_EQ(record->GetNotes(), notes) << "a key noted again stays once";
    EXPECT_EQ(record->GetSectionNames(), sections) << "no section lists the notes";
    record->Save();

    std::unique_ptr<OvUninstallLog> again = Open();
    EXPECT_EQ(again->GetNotes(), notes);
    EXPECT_EQ(again->GetSectionNames(), sections);
    EXPECT_EQ(again->GetSectionEntries(L"A>x0").size(), 3u);
    // With every section gone the notes still keep the record from being empty.
    for (const std::wstring& section : sections)
        again->RemoveSection(section);
    EXPECT_TRUE(again->GetSectionNames().empty());
    EXPECT_FALSE(again->IsEmpty());
    again->Save();
    std::unique_ptr<OvUninstallLog> notesOnly = Open();
    EXPECT_FALSE(notesOnly->IsEmpty());
    EXPECT_EQ(notesOnly->GetNotes(), notes);
    notesOnly->RemoveNotes();
    EXPECT_TRUE(notesOnly->GetNotes().empty());
    EXPECT_TRUE(notesOnly->IsEmpty());
    notesOnly->Save();
    EXPECT_TRUE(Open()->IsEmpty());
}

// The form's name ends the name of each test, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Forms, RecordEdits, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

} // namespace
