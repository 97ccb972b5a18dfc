// The INI record read from, changed in and written to real files under Wine,
// with the ANSI code page 1252.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "OvUninstallIniLog.h"
#include "RecordFileText.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

using recordtest::FixtureBytes;
using recordtest::LogTail;
using recordtest::Narrow;
using Strings = std::vector<std::wstring>;

namespace {

const char kReadError[] = "<!> read isu log Error";
const char kWriteError[] = "<!> write isu log error";

// What one section should give: its name and its entries in file order, each written as
// "key=value".
struct Section {
    std::wstring name;
    Strings entries;
};

// One fixture file and what reading it should give. The names are those the record reports, in
// order; the sections may also name ones that must have come out empty or are not there at all.
struct IniCase {
    const wchar_t* file;
    Strings names;                 // GetSectionNames
    std::vector<Section> sections; // entries of the sections worth looking at
    int readWarnings;
};

// A rejected file gives no names and one warning, even when a good section stands before the bad
// line. A section without entries vanishes silently, while a key before the first section is
// listed among the names, as Version is, with no entries of its own. The text after U+007F is a
// separate literal where it starts with a digit, because "\x7f3" would be read as one longer hex
// escape.
const IniCase kIniCases[] = {
    {L"comments_only.isu", {}, {{L"Empty1", {}}, {L"Empty2", {}}}, 0},
    {L"key_before_section.isu",
     {L"Version", L"Tools>A12"},
     {{L"Tools>A12", {L"C:\\Tools\\run.exe=FileCopy"}}, {L"Version", {}}},
     0},
    {L"dotted_names.isu",
     {L"Suite.v2>A3", L"Plain>A1"},
     {{L"Suite.v2>A3", {L"C:\\Suite\\lib.core.dll=FileCopy", L"1.2.3=Version"}},
      {L"Plain>A1", {L"C:\\Plain\\a.txt=FileCopy"}}},
     0},
    {L"values_eq_7f.isu",
     {L"Calc>A1"},
     {{L"Calc>A1",
       {L"Calc=Suite>Calc\x7fx64\x7f"
        L"3",
        L"spaced key=a=b=c", L"MainApp=C:\\Calc\\calc.exe;C:\\Calc\\help.exe", L"HKLM\\Software\\Calc|x=REG"}}},
     0},
    // LF line ends, no last line end, text after "]", a doubled "]", an empty value
    // and the section with the empty name.
    {L"loose_layout.isu",
     {L"Spaced", L"Second", L""},
     {{L"Spaced", {L"k1=v1"}}, {L"Second", {L"k2="}}, {L"", {L"k3=v3"}}},
     0},
    // An empty section is dropped, so its name may come again later.
    {L"dropped_then_again.isu", {L"B", L"A"}, {{L"B", {L"b=1"}}, {L"A", {L"a=1"}}}, 0},
    {L"bad_unmatched_bracket.isu", {}, {{L"Tools>A12", {}}}, 1},
    {L"bad_duplicate_section.isu", {}, {{L"A", {}}, {L"B", {}}}, 1},
    {L"bad_key_as_section.isu", {}, {{L"A", {}}}, 1},
    {L"bad_no_equals.isu", {}, {{L"A", {}}}, 1},
    {L"bad_key_expected.isu", {}, {{L"A", {}}}, 1},
    {L"bad_duplicate_key.isu", {}, {{L"A", {}}}, 1},
    // A NUL would cut the path short where the engine hands it to Windows.
    {L"bad_nul_byte.isu", {}, {{L"A", {}}}, 1},
    // No byte-order mark is known: the first line is then not a section.
    {L"bad_utf8_bom.isu", {}, {{L"A", {}}}, 1},
};

} // namespace

TEST(IniRecordRead, FixturesGiveTheirSectionsEntriesAndWarnings)
{
    for (const IniCase& c : kIniCases) {
        SCOPED_TRACE(Narrow(c.file));
        LogTail log;
        OvUninstallIniLog record(recordtest::FixturePath(std::wstring(L"ini\\") + c.file));
        EXPECT_EQ(record.GetSectionNames(), c.names);
        // A record counts as empty exactly when it reports no names, so a file of empty sections
        // is empty although it read well.
        EXPECT_EQ(record.IsEmpty(), c.names.empty());
        for (const Section& s : c.sections) {
            SCOPED_TRACE(Narrow(s.name));
            EXPECT_EQ(record.GetSectionEntries(s.name), s.entries);
            EXPECT_EQ(record.GetEntryCount(s.name), s.entries.size());
        }
        EXPECT_EQ(log.Count(kReadError), c.readWarnings);
        EXPECT_EQ(log.Lines().size(), static_cast<size_t>(c.readWarnings)) << "no other line";
        EXPECT_FALSE(record.IsXmlFormat());
    }
}

// The fixture holds no value "-", so getting it back means the default was used. Keys and section
// names are matched whole: "1.2.3" is one key, and asking for "v2>A3" in "Suite" must not find the
// section "Suite.v2>A3".
TEST(IniRecordRead, GetValueFindsDottedKeysAndSectionsAndFallsBackToTheDefault)
{
    OvUninstallIniLog record(recordtest::FixturePath(L"ini\\dotted_names.isu"));
    const struct {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;
    } cases[] = {
        {L"Suite.v2>A3", L"C:\\Suite\\lib.core.dll", L"FileCopy"},
        {L"Suite.v2>A3", L"1.2.3", L"Version"},
        {L"Plain>A1", L"C:\\Plain\\a.txt", L"FileCopy"},
        {L"Plain>A1", L"C:\\Suite\\lib.core.dll", L"-"}, // key of another section
        {L"Absent", L"C:\\Plain\\a.txt", L"-"},
        {L"Suite", L"v2>A3", L"-"}, // '.' does not split
        {L"", L"C:\\Plain\\a.txt", L"-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.section) + L"|" + c.key));
        EXPECT_EQ(record.GetValue(c.section, c.key, L"-"), c.expected);
    }
}

TEST(IniRecordRead, MissingFileOrFolderIsAnEmptyRecordWithoutWarning)
{
    const std::wstring folder = recordtest::ScratchFolder(L"ini-missing");
    // A folder bearing the record's name is treated like a missing file, not like one that cannot
    // be read.
    CreateDirectoryW((folder + L"folder.isu").c_str(), nullptr);
    for (const wchar_t* name : {L"none.isu", L"folder.isu"}) {
        SCOPED_TRACE(Narrow(name));
        LogTail log;
        OvUninstallIniLog record(folder + name);
        EXPECT_TRUE(record.IsEmpty());
        EXPECT_TRUE(record.GetSectionNames().empty());
        EXPECT_TRUE(record.GetSectionEntries(L"A").empty());
        EXPECT_EQ(record.GetEntryCount(L"A"), 0u);
        // Lookups in a record without a file answer with the caller's default and need no check
        // beforehand.
        EXPECT_EQ(record.GetValue(L"A", L"x", L"default"), L"default");
        EXPECT_TRUE(log.Lines().empty());
    }
    testfiles::RemoveTree(folder);
}

// The file exists and its text is valid, so the warning can come only from the failed opening.
// That is the difference from a missing file, which stays silent.
TEST(IniRecordRead, FileThatCannotBeOpenedIsAReadError)
{
    const std::wstring folder = recordtest::ScratchFolder(L"ini-locked");
    const std::wstring path = folder + L"locked.isu";
    ASSERT_TRUE(testfiles::WriteBytes(path, "[A]\r\nx=1\r\n"));
    // Sharing nothing makes every other opening of the file fail while this handle lives.
    HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    LogTail log;
    OvUninstallIniLog record(path);
    // Closed before the folder is removed, since a file held this way cannot be deleted.
    CloseHandle(lock);
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_EQ(log.Count(kReadError), 1);
    testfiles::RemoveTree(folder);
}

// The ident is cut at its last '>' to get the key: "Deep>Mid>A7" gives "Deep>Mid". For "Help>A2"
// the key "Help" has no value, so "Help>" is read, and "x64" counts there although it stands
// between two other fields. The ident itself comes back unchanged in each case, found or not.
TEST(IniRecordRead, GetRealIdentReturnsTheIdentAndReadsThe64BitMarker)
{
    const std::wstring folder = recordtest::ScratchFolder(L"ini-ident");
    const std::wstring path = folder + L"ident.isu";
    // Where a digit follows U+007F the literal is split, since the hex escape would otherwise take
    // the digit in.
    ASSERT_TRUE(testfiles::WriteBytes(path, "[Calc>A1]\r\nCalc=Suite>Calc\x7fx64\r\n"
                                            "[Help>A2]\r\nHelp>=Suite>Help\x7f"
                                            "3\x7fx64\x7f"
                                            "9\r\n"
                                            "[Plain>A3]\r\nPlain=Suite>Plain\x7f"
                                            "3\r\n"
                                            "[Text>A4]\r\nText=Suite>Text x64\r\n"
                                            "[Both>A5]\r\nBoth=Suite>Both\r\nBoth>=Suite>Both\x7fx64\r\n"
                                            "[Upper>A6]\r\nUpper=Suite\x7fX64\r\n"
                                            "[Bare]\r\nBare=Suite>Bare\x7fx64\r\n"
                                            "[Deep>Mid>A7]\r\nDeep>Mid=Suite\x7fx64\r\n"));
    OvUninstallIniLog record(path);
    const struct {
        const wchar_t* ident;
        bool is64;
    } cases[] = {
        {L"Calc>A1", true},     // key before the last '>'
        {L"Help>A2", true},     // then the key followed by '>'
        {L"Plain>A3", false},   // other fields only
        {L"Text>A4", false},    // "x64" without U+007F
        {L"Both>A5", false},    // the plain key wins when it has a value
        {L"Upper>A6", false},   // the marker is case-sensitive
        {L"Bare", true},        // no '>': the whole ident is the key
        {L"Deep>Mid>A7", true}, // only the last '>' cuts
        {L"Absent>A9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.ident));
        // Starts as the opposite of the expected answer, so the call must set it in both
        // directions, for an absent section too.
        bool is64 = !c.is64;
        EXPECT_EQ(record.GetRealIdent(c.ident, L"caption", is64), c.ident);
        EXPECT_EQ(is64, c.is64);
    }
    testfiles::RemoveTree(folder);
}

// Gives each test a fresh folder and a record path with no file behind it; tests that need one
// call Write before they build the record.
class IniRecordFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = recordtest::ScratchFolder(L"ini-file");
        path_ = folder_ + L"record.isu";
    }
    void TearDown() override { testfiles::RemoveTree(folder_); }
    void Write(const std::string& bytes) { ASSERT_TRUE(testfiles::WriteBytes(path_, bytes)); }
    std::string Bytes() const { return testfiles::ReadBytes(path_); }

    std::wstring folder_;
    std::wstring path_;
};

// Reading trims blanks around keys and values and cuts at the first '=', so "a=x = y" keeps "x =
// y" as its value. Comments and blank lines are not kept. Version stays in A although a comment
// stands before it: only keys ahead of the first section are top-level.
TEST_F(IniRecordFile, SaveWritesTopLevelKeysFirstThenSectionsWithCrLfAndNoSpaces)
{
    Write(" Zeta = 1 \n[B]\n  b = 2 \n\n[A]\na=x = y\n; comment\nVersion=3\n");
    OvUninstallIniLog record(path_);
    record.Save();
    EXPECT_EQ(Bytes(), "Zeta=1\r\n[B]\r\nb=2\r\n[A]\r\na=x = y\r\nVersion=3\r\n");
}

// This holds for a file already in the layout Save writes; a looser one comes out changed, as the
// test above shows.
TEST_F(IniRecordFile, UnchangedRecordInWrittenFormSavesToTheSameBytes)
{
    const std::string original = FixtureBytes(L"ini\\written_form.isu");
    Write(original);
    OvUninstallIniLog record(path_);
    record.Save();
    EXPECT_EQ(Bytes(), original);
}

// Opening a section does two things: it becomes the one SetValue writes to, and if it exists it
// moves behind the others, which reaches the disk without a Save. Later SetValue calls stay in
// memory until the next Save.
TEST_F(IniRecordFile, OpenSectionOfAnExistingSectionMovesItToTheEndAndSavesAtOnce)
{
    Write("[A]\r\na1=1\r\na2=2\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n");
    OvUninstallIniLog record(path_);
    record.OpenSection(L"A");
    EXPECT_EQ(Bytes(), "[B]\r\nb=1\r\n[C]\r\nc=1\r\n[A]\r\na1=1\r\na2=2\r\n");
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"B", L"C", L"A"}));
    // An existing key keeps its place; a new one goes last.
    record.SetValue(L"a1", L"9");
    record.SetValue(L"a3", L"3");
    EXPECT_EQ(record.GetSectionEntries(L"A"), (Strings{L"a1=9", L"a2=2", L"a3=3"}));
    record.Save();
    EXPECT_EQ(Bytes(), "[B]\r\nb=1\r\n[C]\r\nc=1\r\n[A]\r\na1=9\r\na2=2\r\na3=3\r\n");
}

// In the loose file B is last already, so no move would show; the changed layout proves that the
// save took place all the same.
TEST_F(IniRecordFile, OpenSectionMovesTheWholeSectionAndSavesEvenWhenNothingFollows)
{
    const struct {
        const char* what;
        const char* bytes;
        const wchar_t* section;
        const char* saved;
    } cases[] = {
        // Keys are taken over as they stand, so one that holds '|' (a file written by
        // another program) is neither split into a deeper tree nor lost.
        {"key holding '|'", "[A]\r\nHKLM\\Soft|x=REG\r\nk=1\r\n[B]\r\nb=1\r\n", L"A",
         "[B]\r\nb=1\r\n[A]\r\nHKLM\\Soft|x=REG\r\nk=1\r\n"},
        {"last section, file in a loose layout", "Top = 1\n[A]\na = 1\n[B]\nb=2", L"B",
         "Top=1\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"first of three", "[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n", L"A",
         "[B]\r\nb=1\r\n[C]\r\nc=1\r\n[A]\r\na=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        OvUninstallIniLog record(path_);
        // Starts after the file was read, so it watches the opening and its save alone.
        LogTail log;
        record.OpenSection(c.section);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(Bytes(), c.saved);
        // Read again from the disk: the file and the record in memory must agree on names, order
        // and entries.
        OvUninstallIniLog again(path_);
        EXPECT_EQ(again.GetSectionNames(), record.GetSectionNames());
        for (const std::wstring& name : record.GetSectionNames())
            EXPECT_EQ(again.GetSectionEntries(name), record.GetSectionEntries(name));
    }
}

// A new name is merely remembered as the target of SetValue. The section comes into being with its
// first value, so opening one and adding nothing leaves no trace.
TEST_F(IniRecordFile, OpenSectionOfANewNameWritesNothingUntilSave)
{
    const std::string original = "[A]\r\na=1\r\n";
    Write(original);
    OvUninstallIniLog record(path_);
    record.OpenSection(L"New");
    EXPECT_EQ(Bytes(), original);
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"A"})) << "no empty section appears";
    record.SetValue(L"k", L"v");
    EXPECT_EQ(Bytes(), original);
    record.Save();
    EXPECT_EQ(Bytes(), "[A]\r\na=1\r\n[New]\r\nk=v\r\n");
}

TEST_F(IniRecordFile, OpenSectionNeverDropsEntriesOfOtherSections)
{
    // A dotted name is not looked up as a section, and must not reach into the
    // section "A" for its key "B" either; the empty name is not the whole record.
    const std::string original = "[A]\r\nB=1\r\n[A.B]\r\nx=1\r\n[Z]\r\nz=1\r\n";
    // Z stands behind A.B, so if the dotted name were found and moved to the end, the bytes would
    // change.
    Write(original);
    OvUninstallIniLog record(path_);
    record.OpenSection(L"A.B");
    EXPECT_EQ(Bytes(), original);
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"A", L"A.B", L"Z"}));
    record.OpenSection(L"");
    EXPECT_EQ(Bytes(), original);
    record.SetValue(L"k", L"v");
    record.Save();
    // The value goes to a section written as "[]" at the end, not to the top of the file, where it
    // would be a key outside any section.
    EXPECT_EQ(Bytes(), original + "[]\r\nk=v\r\n");
    EXPECT_EQ(record.GetSectionEntries(L""), (Strings{L"k=v"}));
    EXPECT_EQ(record.GetEntryCount(L""), 1u);
}

// Until a section is opened the target is the one with the empty name, and it must survive being
// written and read back.
TEST_F(IniRecordFile, SetValueBeforeAnyOpenSectionWritesTheSectionWithTheEmptyName)
{
    OvUninstallIniLog record(path_);
    record.SetValue(L"C:\\a.txt", L"FileCopy");
    record.Save();
    EXPECT_EQ(Bytes(), "[]\r\nC:\\a.txt=FileCopy\r\n");
    OvUninstallIniLog again(path_);
    EXPECT_EQ(again.GetValue(L"", L"C:\\a.txt", L"-"), L"FileCopy");
}

// The key "Tools" is what GetRealIdent looks up for "Tools>A12", so the 64-bit mark must survive
// the trip through the file; the dots in the path must not split the other key.
TEST_F(IniRecordFile, MissingFileIsCreatedBySaveAndReadsBackEqual)
{
    OvUninstallIniLog record(path_);
    EXPECT_TRUE(record.IsEmpty());
    record.OpenSection(L"Tools>A12");
    record.SetValue(L"Tools", L"Suite>Tools\x7fx64");
    record.SetValue(L"C:\\Tools\\v1.2\\run.exe", L"FileCopy");
    record.Save();
    ASSERT_TRUE(testfiles::Exists(path_));
    OvUninstallIniLog again(path_);
    EXPECT_EQ(again.GetSectionEntries(L"Tools>A12"),
              (Strings{L"Tools=Suite>Tools\x7fx64", L"C:\\Tools\\v1.2\\run.exe=FileCopy"}));
    bool is64 = false;
    again.GetRealIdent(L"Tools>A12", L"", is64);
    EXPECT_TRUE(is64);
}

TEST_F(IniRecordFile, RemoveSectionChangesMemoryOnlyUntilSave)
{
    const std::string original = "[A]\r\na=1\r\n[B]\r\nb=1\r\n";
    Write(original);
    OvUninstallIniLog record(path_);
    record.RemoveSection(L"A");
    // Removing a name that is not there changes nothing and is no error.
    record.RemoveSection(L"Absent");
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"B"}));
    EXPECT_EQ(Bytes(), original);
    record.Save();
    EXPECT_EQ(Bytes(), "[B]\r\nb=1\r\n");
    record.RemoveSection(L"B");
    EXPECT_TRUE(record.IsEmpty());
    // Saving must work for an emptied record too, or B would come back from the file at the next
    // run.
    record.Save();
    EXPECT_EQ(Bytes(), "");
}

// The file as a whole save of what the record now holds writes it (no keys stand
// before the first section in these records).
std::string WholeText(OvUninstallIniLog& record)
{
    std::string text;
    // Names and entries come in the order they are written and entries are already "key=value", so
    // adding the brackets and line ends gives the file's text.
    for (const std::wstring& name : record.GetSectionNames()) {
        text += "[" + Narrow(name) + "]\r\n";
        for (const std::wstring& entry : record.GetSectionEntries(name))
            text += Narrow(entry) + "\r\n";
    }
    return text;
}

TEST_F(IniRecordFile, EverySaveOfAChangingRecordWritesWhatAWholeSaveWrites)
{
    // A save converts only the sections that changed since the last one: any mix
    // of changes must still leave exactly the whole text, wherever the change lies.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The generator gives the same numbers for the same seed everywhere, so a failure can be
        // repeated from the seed in its trace.
        std::mt19937 random(seed);
        std::string start;
        // Eight sections of five entries each, with file numbers that never repeat: S0 has f0 to
        // f4, S1 has f10 to f14, up to f74 in S7.
        for (int s = 0; s < 8; ++s) {
            start += "[S" + std::to_string(s) + "]\r\n";
            for (int e = 0; e < 5; ++e)
                start += "C:\\App\\f" + std::to_string(s * 10 + e) + ".dll=FileCopy\r\n";
        }
        Write(start);
        OvUninstallIniLog record(path_);
        // Numbers the added keys and sections from 100 up, so k100 or N101 cannot meet a name that
        // is already there.
        int made = 100;
        // Stops once the last section is gone, because the choice below would otherwise divide by
        // zero names.
        for (int step = 0; step < 40 && !record.IsEmpty(); ++step) {
            const Strings names = record.GetSectionNames();
            const std::wstring some = names[random() % names.size()];
            const char* what = "";
            // Taking the front is valid because each listed section has an entry: all start with
            // five, added ones get one at once, and no step removes a single entry.
            const std::wstring first = record.GetSectionEntries(some).front();
            switch (random() % 7) {
            case 0:
                what = "remove the last section";
                record.RemoveSection(names.back());
                break;
            case 1:
                what = "remove a section";
                record.RemoveSection(some);
                break;
            case 2:
                what = "change a value in place";
                // This moves the section to the end and saves, so the change that follows lies in
                // the last section of the file.
                record.OpenSection(some);
                record.SetValue(first.substr(0, first.find(L'=')), L"FileCopy" + std::to_wstring(random() % 12));
                break;
            case 3:
                what = "add a value";
                record.OpenSection(some);
                record.SetValue(L"k" + std::to_wstring(made++), L"x");
                break;
            case 4:
                what = "add a section";
                record.OpenSection(L"N" + std::to_wstring(made++));
                record.SetValue(L"a", L"b");
                break;
            case 5:
                what = "change an entry's kind";
                // Unlike the cases that open a section, this leaves it where it stands, so the
                // change can fall in the middle of the file. The kinds run from FileCopy0 to
                // FileCopy11 and so differ in length, which shifts all the text behind them.
                record.SetEntryKind(some, first.substr(0, first.find(L'=')),
                                    L"FileCopy" + std::to_wstring(random() % 12));
                break;
            default: what = "nothing changed"; break;
            }
            SCOPED_TRACE(what);
            record.Save();
            // An assertion, because after one wrong file the later steps would say nothing more.
            ASSERT_EQ(Bytes(), WholeText(record)) << "step " << step;
        }
    }
}

// What a record remembers from its last save no longer describes the file once somebody else has
// written it. The save must notice this and put down the whole record, so the other writer's text
// is lost and "a=1" returns. The case of equal length shows that comparing sizes would not be
// enough.
TEST_F(IniRecordFile, AFileChangedByAnotherWriterBetweenSavesIsWrittenWhole)
{
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"longer", "[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\nmore=1\r\n"},
        {"shorter", "[A]\r\n"},
        {"same length, other bytes", "[A]\r\na=2\r\n[B]\r\nb=2\r\n[C]\r\nc=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n");
        OvUninstallIniLog record(path_);
        // The first save matters: from then on the record writes only what changed, which is what
        // the foreign write must upset.
        record.Save();
        Write(c.bytes);
        record.RemoveSection(L"C");
        record.Save();
        EXPECT_EQ(Bytes(), "[A]\r\na=1\r\n[B]\r\nb=1\r\n");
    }
}

// The same path stands in A and B, so a change that reaches past its section would show. Keys and
// names are compared whole and with their letter case, and '|' or '.' in them never act as a path:
// "C.D|x" with "y" finds nothing although "C.D" holds "x|y". When nothing is found the record
// stays as it was.
TEST_F(IniRecordFile, SetEntryKindChangesOneEntryOfItsSectionOnlyInItsPlace)
{
    const std::string original =
        "Top=1\r\n[A]\r\nC:\\a.dll=FileCopy3\r\nk.v=1\r\n[B]\r\nC:\\a.dll=FileCopy3\r\n[C.D]\r\nx|y=REG\r\n";
    const struct {
        const char* what;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* kind;
        bool found;
        std::string saved; // when found
    } cases[] = {
        // Sections and entries stay where they stand: nothing moves to the end.
        {"a path, left alone in the other section", L"A", L"C:\\a.dll", L"FileCopy0", true,
         "Top=1\r\n[A]\r\nC:\\a.dll=FileCopy0\r\nk.v=1\r\n[B]\r\nC:\\a.dll=FileCopy3\r\n[C.D]\r\nx|y=REG\r\n"},
        {"a dotted key after another", L"A", L"k.v", L"FileCopy0", true,
         "Top=1\r\n[A]\r\nC:\\a.dll=FileCopy3\r\nk.v=FileCopy0\r\n[B]\r\nC:\\a.dll=FileCopy3\r\n[C.D]\r\nx|y=REG\r\n"},
        {"'|' in the key, '.' in the section", L"C.D", L"x|y", L"FileCopy0", true,
         "Top=1\r\n[A]\r\nC:\\a.dll=FileCopy3\r\nk.v=1\r\n[B]\r\nC:\\a.dll=FileCopy3\r\n[C.D]\r\nx|y=FileCopy0\r\n"},
        {"the only entry", L"B", L"C:\\a.dll", L"FileCopy0", true,
         "Top=1\r\n[A]\r\nC:\\a.dll=FileCopy3\r\nk.v=1\r\n[B]\r\nC:\\a.dll=FileCopy0\r\n[C.D]\r\nx|y=REG\r\n"},
        {"the kind it has", L"B", L"C:\\a.dll", L"FileCopy3", true, original},
        {"unknown key", L"A", L"C:\\b.dll", L"FileCopy0", false, ""},
        {"unknown section", L"Z", L"C:\\a.dll", L"FileCopy0", false, ""},
        {"a key of another section", L"B", L"k.v", L"FileCopy0", false, ""},
        {"keys compare with their letter case", L"A", L"c:\\A.DLL", L"FileCopy0", false, ""},
        {"a value is no key", L"A", L"FileCopy3", L"FileCopy0", false, ""},
        {"a key before the first section is no section", L"Top", L"1", L"FileCopy0", false, ""},
        {"nor is it in the section with the empty name", L"", L"Top", L"FileCopy0", false, ""},
        {"a section is not reached through a '|' path", L"C.D|x", L"y", L"FileCopy0", false, ""},
        {"nor a key through a '|' path", L"C.D", L"x", L"FileCopy0", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(original);
        OvUninstallIniLog record(path_);
        // Taken before the change, to compare with the names afterwards and with those read back
        // from the file.
        const Strings names = record.GetSectionNames();
        EXPECT_EQ(record.SetEntryKind(c.section, c.key, c.kind), c.found);
        EXPECT_EQ(Bytes(), original) << "memory only until Save";
        EXPECT_EQ(record.GetSectionNames(), names) << "no section comes, goes or moves";
        if (c.found) {
            // GetValue cannot reach a key holding '|'; the entries show every key.
            const Strings entries = record.GetSectionEntries(c.section);
            EXPECT_NE(std::find(entries.begin(), entries.end(), std::wstring(c.key) + L"=" + c.kind), entries.end());
        }
        record.Save();
        // A call that found nothing must not disturb the save either: the original bytes come out
        // again.
        EXPECT_EQ(Bytes(), c.found ? c.saved : original);
        OvUninstallIniLog again(path_);
        EXPECT_EQ(again.GetSectionNames(), names) << "memory and file agree";
    }
    // After a save the record writes only what changed: a changed kind must be part of it.
    Write(original);
    OvUninstallIniLog record(path_);
    // Saved once without a change, so that the next save has an earlier one to build on.
    record.Save();
    EXPECT_TRUE(record.SetEntryKind(L"A", L"C:\\a.dll", L"FileCopy0"));
    // Setting the kind an entry already has still returns true: the result tells whether the entry
    // was found, not whether it changed.
    EXPECT_TRUE(record.SetEntryKind(L"A", L"C:\\a.dll", L"FileCopy0")) << "the entry is still there";
    EXPECT_EQ(record.GetSectionEntries(L"A"), (Strings{L"C:\\a.dll=FileCopy0", L"k.v=1"}));
    EXPECT_EQ(record.GetEntryCount(L"A"), 2u);
    EXPECT_EQ(record.GetValue(L"B", L"C:\\a.dll", L"-"), L"FileCopy3");
    record.Save();
    EXPECT_EQ(Bytes(), cases[0].saved);
}

// A rejected file does not make its record unusable. It starts empty, takes new values, and its
// save replaces the unreadable text completely.
TEST_F(IniRecordFile, RejectedFileIsRebuiltBySave)
{
    Write("[A]\r\nno equals here\r\n");
    OvUninstallIniLog record(path_);
    EXPECT_TRUE(record.IsEmpty());
    record.OpenSection(L"A");
    record.SetValue(L"x", L"1");
    record.Save();
    EXPECT_EQ(Bytes(), "[A]\r\nx=1\r\n");
}

// The three saves fail at different points: the first character has no place in code page 1252,
// the '|' in the second key makes the tree deeper than the record can be written, and in the third
// case the file cannot be replaced while it is held. Each must end in one warning with the old
// bytes kept.
TEST_F(IniRecordFile, FailedSaveWarnsAndLeavesTheFileAsItWas)
{
    const std::string original = "[A]\r\na=1\r\n";
    const struct {
        const char* what;
        const wchar_t* key;
        const wchar_t* value;
        bool locked;
    } cases[] = {
        {"character outside code page 1252", L"C:\\\x4e2d.txt", L"FileCopy", false},
        {"key holding '|' makes a tree too deep", L"a|b", L"1", false},
        {"file held open without sharing", L"b", L"2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(original);
        OvUninstallIniLog record(path_);
        // This saves at once, but A is the only section and the file is in written form, so the
        // bytes stay the same.
        record.OpenSection(L"A");
        record.SetValue(c.key, c.value);
        HANDLE lock = INVALID_HANDLE_VALUE;
        // Taken after the record was read and the section opened, as both need the file; only the
        // Save below should meet the lock.
        if (c.locked)
            lock = CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        LogTail log;
        record.Save();
        // Released before the file is read for the comparison, which the lock would prevent.
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        EXPECT_EQ(log.Count(kWriteError), 1);
        EXPECT_EQ(Bytes(), original);
        EXPECT_FALSE(testfiles::Exists(SavingPath(path_))) << "nothing is left beside the record";
    }
}

TEST_F(IniRecordFile, RandomFilesNeverCrashAndWhatReadsSavesBackEqual)
{
    int accepted = 0;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Random text from the characters records are made of, including bytes above
        // 0x7F, then random lines of sections, entries, comments and noise.
        auto text = [&](size_t most) {
            // The terminating NUL is left out of the choice by the "- 1" below. The length is
            // below `most`, so text(8) gives 0 to 7 characters and an empty name or key can occur.
            const char pool[] = " \tabcXYZ019.>|=;#[]\x7f\xb8\xe9\x81\\";
            std::string t;
            for (size_t n = random() % most; n > 0; --n)
                t += pool[random() % (sizeof pool - 1)];
            return t;
        };
        std::string bytes;
        for (size_t lines = random() % 24; lines > 0; --lines) {
            // Values 5 to 9 all make an entry, so about half of the lines are "key=value" and a
            // fair number of files can be accepted.
            switch (random() % 10) {
            case 0: bytes += "[" + text(8) + "]"; break;
            case 1: bytes += ";" + text(12); break;
            case 2: break;
            case 3: bytes += text(6); break;
            // The first byte can be any of the 256, NUL included, which the pool does not offer.
            case 4: bytes += std::string(1, static_cast<char>(random() % 256)) + text(4); break;
            default: bytes += text(10) + "=" + text(16); break;
            }
            bytes += (random() % 4) ? "\r\n" : "\n";
        }
        Write(bytes);
        LogTail log;
        OvUninstallIniLog record(path_);
        const int rejected = log.Count(kReadError);
        // However many bad lines a file has, reading it warns once at most, and a rejected one
        // leaves nothing in the record.
        EXPECT_LE(rejected, 1);
        if (rejected) {
            EXPECT_TRUE(record.IsEmpty());
            continue;
        }
        ++accepted;
        // Kept before the save, so that the file is compared with what was first read and not with
        // what the save may have made of the record.
        const Strings names = record.GetSectionNames();
        std::vector<Strings> entries;
        for (const std::wstring& name : names)
            entries.push_back(record.GetSectionEntries(name));
        record.Save();
        // Names and entries are compared, not bytes, since a save brings layout and line ends into
        // its own form.
        OvUninstallIniLog again(path_);
        EXPECT_EQ(again.GetSectionNames(), names);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(again.GetSectionEntries(names[i]), entries[i]);
    }
    // If nearly all files were rejected, the loop would pass without testing a single save.
    EXPECT_GT(accepted, 10) << "the files must also exercise the accepted path";
}
