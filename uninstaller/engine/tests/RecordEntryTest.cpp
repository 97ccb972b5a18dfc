// How the engine reads one entry string (data, kind, the vocabulary's row, fields,
// file flags) and how writers compose one.
#include "EntryKind.h"
#include "RecordEntry.h"
#include "TestFiles.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <stdexcept>

namespace {

// The text is cut at its first '=' only, so "K=V=W" gives the data "K" and the kind "V=W". Of the
// names tried here, FileCopy is found anywhere inside the kind, which lets "MyfilecopyStuff"
// match; REG and CreateFolder must match whole apart from case, so "REGX" and " CreateFolder" with
// its leading space find no row.
TEST(RecordEntry, SplitsAtTheFirstEqualsSignAndFindsItsKindIgnoringCase)
{
    // hasKind tells only whether an '=' was there, not whether the kind is known: "=" has a kind,
    // an empty one, while the empty text has none.
    struct Case {
        std::wstring text;
        bool hasKind;
        std::wstring data;
        std::wstring kind;
        const wchar_t* row; // the vocabulary's name of its kind, or none
    } cases[] = {
        {L"C:\\a.dll=FileCopy3", true, L"C:\\a.dll", L"FileCopy3", L"FileCopy"},
        {L"C:\\b.dll=MyfilecopyStuff", true, L"C:\\b.dll", L"MyfilecopyStuff", L"FileCopy"},
        {L"K=V=W", true, L"K", L"V=W", nullptr},
        {L"no equals sign", false, L"", L"", nullptr},
        {L"x=execute", true, L"x", L"execute", L"Execute"},
        {L"x=Reg", true, L"x", L"Reg", L"REG"},
        {L"x=REGX", true, L"x", L"REGX", nullptr},
        {L"x=oldverreg", true, L"x", L"oldverreg", L"OldVerREG"},
        {L"C:\\P=createfolder", true, L"C:\\P", L"createfolder", L"CreateFolder"},
        {L"C:\\P=CreateFolders", true, L"C:\\P", L"CreateFolders", nullptr},
        {L"C:\\P= CreateFolder", true, L"C:\\P", L" CreateFolder", nullptr},
        {L"Prod>Main=Prod>Main", true, L"Prod>Main", L"Prod>Main", nullptr},
        {L"MainApp=C:\\a.exe", true, L"MainApp", L"C:\\a.exe", nullptr},
        {L"=", true, L"", L"", nullptr},
        {L"", false, L"", L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const RecordEntry entry(c.text);
        EXPECT_EQ(entry.HasKind(), c.hasKind);
        EXPECT_EQ(entry.Data(), c.data);
        EXPECT_EQ(entry.Kind(), c.kind);
        // Must be an ASSERT: it ends the test before the next lines could read the name through a
        // null row.
        ASSERT_EQ(entry.Row() != nullptr, c.row != nullptr);
        if (c.row) {
            EXPECT_EQ(std::wstring(entry.Row()->name), c.row);
        }
    }
}

// Goes through the whole vocabulary, so that a changed step or separator shows up here before
// records are read wrongly.
TEST(RecordEntry, EveryKindIsFoundByItsOwnNameInAnyCaseAndSplitsAtItsSeparator)
{
    // A separator of L'\0' stands for a path kind, whose data is one field and is never split.
    struct Case {
        const wchar_t* kind;
        EntryStep step;
        wchar_t separator;
    } cases[] = {
        {L"OldVerKey", EntryStep::ReadOldVersion, L';'},
        {L"SystemEnvironments", EntryStep::Environment, L'\x01'},
        {L"WriteINIs", EntryStep::IniValues, L'\x01'},
        {L"Execute", EntryStep::Programs, L'\x01'},
        {L"LNK", EntryStep::Shortcuts, L'\0'},
        {L"REG", EntryStep::RegistryValues, L'\x7f'},
        {L"OldVerREG", EntryStep::RegistryValues, L'\x7f'},
        {L"CreateKey", EntryStep::RegistryKeys, L'\x7f'},
        {L"OldVerCreateKey", EntryStep::RegistryKeys, L'\x7f'},
        {L"FileCopy", EntryStep::Files, L'\0'},
        {L"CreateFolder", EntryStep::Folders, L'\0'},
    };
    // A kind added to the vocabulary without a case here fails at this count.
    ASSERT_EQ(EntryKind::All().size(), sizeof cases / sizeof cases[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.kind));
        std::wstring lower = c.kind;
        for (wchar_t& ch : lower)
            ch = static_cast<wchar_t>(towlower(ch));
        for (const std::wstring& spelling : {std::wstring(c.kind), lower}) {
            const EntryKind* row = EntryKind::Find(spelling);
            ASSERT_NE(row, nullptr) << Narrow(spelling);
            EXPECT_EQ(row->step, c.step);
            EXPECT_EQ(row->separator, c.separator);
        }
        // A separator splits the data, empty fields kept; a path kind keeps all of it.
        const std::wstring data =
            c.separator ? std::wstring(L"a") + c.separator + L"b" + c.separator + c.separator : L"C:\\a;b\x7f\x01";
        // The path data holds ';', 0x7f and 0x01, the separators of the other kinds, so a split at
        // any of them would give more than the one field expected.
        const RecordEntry entry(data + L"=" + c.kind);
        const std::vector<std::wstring> expected =
            c.separator ? std::vector<std::wstring>{L"a", L"b", L"", L""} : std::vector<std::wstring>{data};
        EXPECT_EQ(entry.Fields(), expected);
    }
}

// A number after the kind's name is read as wcstol would, with leading blanks, a sign and trailing
// text allowed. With no digits, or with a number too large for a 32-bit long, the flags are 2. The
// model takes (flags & 3) == 2 as a private file, so a plain "FileCopy" is one, while 11 is not,
// as 11 & 3 is 3.
TEST(RecordEntry, FileFlagsFollowTheKindLikeWcstolOrTwo)
{
    // "FileCopy0" has to give 0, not 2: a zero that was written differs from a missing number.
    struct Case {
        std::wstring kind;
        int flags;
    } cases[] = {
        {L"FileCopy", 2},     {L"FileCopy0", 0},           {L"FileCopy1", 1},  {L"FileCopy3", 3},  {L"FileCopy11", 11},
        {L"filecopy3", 3},    {L"FileCopyX", 2},           {L"FileCopy 8", 8}, {L"FileCopy+9", 9}, {L"FileCopy-1", -1},
        {L"FileCopy7abc", 7}, {L"FileCopy99999999999", 2}, {L"FileCopy", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.kind));
        EXPECT_EQ(RecordEntry(L"C:\\f=" + c.kind).FileFlags(), c.flags);
    }
}

// Counts on both sides of a limit are tried: Execute takes exactly 4 fields, SystemEnvironments
// takes 3 or 4 but not 2, and OldVerKey takes 1 as well as 7.
TEST(RecordEntry, FieldCountsFitTheirKind)
{
    struct Case {
        const wchar_t* kind;
        std::size_t count;
        bool fits;
    } cases[] = {
        {L"Execute", 3, false},
        {L"Execute", 4, true},
        {L"Execute", 5, false},
        {L"SystemEnvironments", 2, false},
        {L"SystemEnvironments", 3, true},
        {L"SystemEnvironments", 4, true},
        {L"WriteINIs", 5, false},
        {L"WriteINIs", 6, true},
        {L"REG", 2, false},
        {L"REG", 3, true},
        {L"CreateKey", 1, false},
        {L"CreateKey", 2, true},
        {L"OldVerKey", 1, true},
        {L"OldVerKey", 7, true},
        {L"LNK", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.kind) + " " + std::to_string(c.count));
        // The result of Find is used unchecked, so a kind named in these cases must be in the
        // vocabulary.
        EXPECT_EQ(EntryKind::Find(c.kind)->Fits(c.count), c.fits);
    }
}

// Compose joins the fields with the kind's separator and adds '=' and the kind as given, so a flag
// number such as the 3 of FileCopy3 is kept.
TEST(RecordEntry, WritersComposeEntriesTheEngineReadsBack)
{
    const std::wstring reg = EntryKind::Compose(L"REG", {L"HKEY_LOCAL_MACHINE", L"Software\\X", L"Value"});
    EXPECT_EQ(reg, L"HKEY_LOCAL_MACHINE\x7fSoftware\\X\x7fValue=REG");
    EXPECT_EQ(EntryKind::Compose(L"FileCopy3", {L"C:\\a=b.dll"}), L"C:\\a=b.dll=FileCopy3")
        << "the data is not checked: a reader splits at the first '='";
    // The empty second field leaves two separators side by side. The literal is cut after each
    // \x01 that a digit follows, as a hex escape takes in every hex digit after it.
    EXPECT_EQ(EntryKind::Compose(L"Execute", {L"C:\\t.exe", L"", L"1", L"0"}), L"C:\\t.exe\x01\x01"
                                                                               L"1\x01"
                                                                               L"0=Execute");
    const RecordEntry back(EntryKind::Compose(L"WriteINIs", {L"C:\\a.ini", L"S", L"K", L"V", L"0", L"1"}));
    EXPECT_EQ(back.Fields(), (std::vector<std::wstring>{L"C:\\a.ini", L"S", L"K", L"V", L"0", L"1"}));
    // Execute needs 4 fields and gets 3: a wrong count throws instead of giving an entry that the
    // reader would find unfit.
    EXPECT_THROW(EntryKind::Compose(L"Execute", {L"C:\\t.exe", L"", L"1"}), std::invalid_argument);
    EXPECT_THROW(EntryKind::Compose(L"Unknown", {L"x"}), std::invalid_argument);
    EXPECT_THROW(EntryKind::Compose(L"LNK", {L"a", L"b"}), std::invalid_argument) << "a path kind has one field";
}

// There is one field more than there are separators: "a" with a trailing 0x7f gives "a" and an
// empty field, and empty data gives one empty field, not none.
TEST(RecordEntry, SplitFieldsKeepsEmptyOnes)
{
    struct Case {
        std::wstring data;
        wchar_t separator;
        std::vector<std::wstring> fields;
    } cases[] = {
        {L"a\x01"
         L"b\x01\x01"
         L"d",
         L'\x01',
         {L"a", L"b", L"", L"d"}},
        {L"a\x7f", L'\x7f', {L"a", L""}},
        {L"", L';', {L""}},
        {L"A;;B", L';', {L"A", L"", L"B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitFields(c.data, c.separator), c.fields) << Narrow(c.data);
}

} // namespace
