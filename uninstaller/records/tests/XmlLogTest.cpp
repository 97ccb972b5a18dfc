// The XML record on real files in four encodings: sections, entries, idents,
// texts escaped twice, and removing a section or changing an entry's kind written
// back in the file's own encoding.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "OvUninstallXmlLog.h"
#include "RecordFileText.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

using recordtest::FixtureBytes;
using recordtest::LogTail;
using recordtest::Narrow;
using Strings = std::vector<std::wstring>;

namespace {

// The content every fixture holds.
const std::wstring kCaption1 = L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7>CAP";
const std::wstring kGuid1 = L"{6F1A2B3C-0001-4d5e-8899-AABBCCDDEEFF}>G1";
const std::wstring kGuid2 = L"{6F1A2B3C-0002-4d5e-8899-AABBCCDDEEFF}";
const std::wstring kGuid3 = L"{6F1A2B3C-0003-4d5e-8899-AABBCCDDEEFF}";
const std::wstring kGuid4 = L"{6F1A2B3C-0004-4d5e-8899-AABBCCDDEEFF}";
const std::wstring kPath1 = L"C:\\Program Files\\GLD\\R&D <1>.dll";
const std::wstring kFolder1 = L"C:\\Program Files\\GLD\\\u6570\u636e";
const Strings kEntries1 = {kPath1 + L"=FileCopy", kFolder1 + L"=CreateFolder"};
const Strings kEntries2 = {L"HKEY_LOCAL_MACHINE\\Software\\GLD\\Tools=REG"};
const Strings kEntries3 = {L"C:\\Tools\\second.txt=FileCopy"};
// The second <Entry>, as it stands in the files (ASCII only).
const char kEntry2Text[] = "\t<Entry Caption=\"Tools\" GUID=\"{6F1A2B3C-0002-4d5e-8899-AABBCCDDEEFF}\">\r\n"
                           "\t\t<REG>HKEY_LOCAL_MACHINE\\Software\\GLD\\Tools</REG>\r\n"
                           "\t</Entry>\r\n";

struct XmlFixture {
    const wchar_t* file;
    std::string head; // how the file starts: mark and declaration
    bool utf16;
};

const XmlFixture kFixtures[] = {
    {L"xml\\utf8.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", false},
    {L"xml\\utf8_bom.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false},
    {L"xml\\utf16le_bom.xml", "\xFF\xFE<\0?\0x\0m\0l\0", true},
    {L"xml\\gb2312.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?>", false},
};

std::string Encoded(const std::string& ascii, bool utf16)
{
    if (!utf16)
        return ascii;
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The file at `path` is the fixture with `before` (ASCII) replaced by `after`, in
// the fixture's encoding; every other byte stays as written.
void ExpectFixtureChanged(const std::wstring& path, const XmlFixture& f, const std::string& before,
                          const std::string& after)
{
    const std::string bytes = testfiles::ReadBytes(path);
    EXPECT_EQ(bytes.compare(0, f.head.size(), f.head), 0) << "same mark and declaration";
    std::string expected = FixtureBytes(f.file);
    const std::string replaced = Encoded(before, f.utf16);
    const size_t at = expected.find(replaced);
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, replaced.size(), Encoded(after, f.utf16));
    EXPECT_EQ(bytes, expected);
}

// The fixture without `element`; the white space around the element stays.
void ExpectFixtureWithout(const std::wstring& path, const XmlFixture& f, const std::string& element)
{
    ExpectFixtureChanged(path, f, element, std::string());
}

class XmlRecordFile : public ::testing::Test {
protected:
    void SetUp() override { folder_ = recordtest::ScratchFolder(L"xml-log"); }
    void TearDown() override { testfiles::RemoveTree(folder_); }
    std::wstring Copy(const XmlFixture& f)
    {
        const std::wstring path = folder_ + L"record.xml";
        EXPECT_TRUE(testfiles::WriteBytes(path, FixtureBytes(f.file)));
        return path;
    }
    std::wstring folder_;
};

void ExpectFixtureContent(OvUninstallXmlLog& record)
{
    EXPECT_TRUE(record.IsXmlFormat());
    EXPECT_FALSE(record.IsEmpty());
    EXPECT_EQ(record.GetSectionNames(), (Strings{kGuid1, kGuid2, kGuid3, kGuid4}));
    const struct {
        std::wstring section;
        Strings entries;
    } sections[] = {
        {kCaption1, kEntries1},                                  // by caption
        {kGuid1, kEntries1},                                     // by GUID, caption differs
        {L"Tools", kEntries2},                                   // two captions alike: the first
        {kGuid3, kEntries3},    {L"Q&A", {}},                    // attributes are decoded twice
        {kGuid4, {}},           {L"Absent", {}}, {L"tools", {}}, // sections are found case-sensitively
    };
    for (const auto& s : sections) {
        SCOPED_TRACE(Narrow(s.section));
        EXPECT_EQ(record.GetSectionEntries(s.section), s.entries);
        EXPECT_EQ(record.GetEntryCount(s.section), s.entries.size());
    }
    const struct {
        std::wstring section, key, value;
    } values[] = {
        {kCaption1, kPath1, L"FileCopy"},
        {kGuid1, kFolder1, L"CreateFolder"},
        {L"Tools", L"C:\\Tools\\second.txt", L"-"}, // only the first "Tools" is looked at
        {kGuid3, L"C:\\Tools\\second.txt", L"FileCopy"},
        {kGuid1, L"FileCopy", L"-"}, // keys are the texts, not the names
        {L"Absent", kPath1, L"-"},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(Narrow(v.section + L"|" + v.key));
        EXPECT_EQ(record.GetValue(v.section, v.key, L"-"), v.value);
    }
}

} // namespace

TEST_F(XmlRecordFile, EveryEncodingGivesTheSameSectionsAndEntries)
{
    for (const XmlFixture& f : kFixtures) {
        SCOPED_TRACE(Narrow(f.file));
        LogTail log;
        OvUninstallXmlLog record(recordtest::FixturePath(f.file));
        ExpectFixtureContent(record);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(XmlRecordFile, GetRealIdentFindsTheFirstCaptionOrGuidHoldingTheKey)
{
    const struct {
        std::wstring ident, expected;
    } cases[] = {
        {L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7>X9", kCaption1}, // the caption holds the key
        {L"tools>3", L"Tools"},                            // letter case ignored
        {L"{6f1a2b3c-0003-4D5E-8899-aabbccddeeff}>1", kGuid3},
        {L"8899", kGuid1}, // no '>': the whole ident; GUID of the first entry
        {L"q&a>7", L"Q&A"},
        {L"Absent>1", L""},
        {L">1", L""}, // empty key
        {L"", L""},
    };
    for (const XmlFixture& f : kFixtures) {
        SCOPED_TRACE(Narrow(f.file));
        OvUninstallXmlLog record(recordtest::FixturePath(f.file));
        for (const auto& c : cases) {
            SCOPED_TRACE(Narrow(c.ident));
            for (bool flag : {false, true}) {
                bool is64 = flag;
                EXPECT_EQ(record.GetRealIdent(c.ident, L"caption", is64), c.expected);
                EXPECT_EQ(is64, flag) << "the flag is not touched";
            }
        }
    }
}

TEST_F(XmlRecordFile, UnchangedRecordSavesToTheSameBytes)
{
    for (const XmlFixture& f : kFixtures) {
        SCOPED_TRACE(Narrow(f.file));
        const std::wstring path = Copy(f);
        OvUninstallXmlLog record(path);
        record.Save();
        EXPECT_EQ(testfiles::ReadBytes(path), FixtureBytes(f.file));
    }
}

TEST_F(XmlRecordFile, RemoveSectionAndSaveWriteTheFileInItsOwnEncoding)
{
    for (const XmlFixture& f : kFixtures) {
        SCOPED_TRACE(Narrow(f.file));
        const std::wstring path = Copy(f);
        {
            OvUninstallXmlLog record(path);
            record.RemoveSection(L"Tools");
            EXPECT_EQ(testfiles::ReadBytes(path), FixtureBytes(f.file)) << "memory only until Save";
            EXPECT_EQ(record.GetSectionNames(), (Strings{kGuid1, kGuid3, kGuid4}));
            record.Save();
        }
        // Exactly the removed element is gone; every other byte stays as written.
        ExpectFixtureWithout(path, f, std::string(kEntry2Text + 1, sizeof kEntry2Text - 1 - 1 - 2));

        OvUninstallXmlLog again(path);
        EXPECT_EQ(again.GetSectionNames(), (Strings{kGuid1, kGuid3, kGuid4}));
        EXPECT_EQ(again.GetSectionEntries(kCaption1), kEntries1) << "escaped texts survive the rewrite";
        EXPECT_EQ(again.GetSectionEntries(L"Tools"), kEntries3) << "now the first Tools";
    }
}

TEST_F(XmlRecordFile, RemoveSectionTakesOnlyTheFirstMatch)
{
    const std::wstring path = Copy(kFixtures[0]);
    OvUninstallXmlLog record(path);
    record.RemoveSection(L"Absent");
    EXPECT_EQ(record.GetSectionNames().size(), 4u);
    record.RemoveSection(L"Tools");
    record.RemoveSection(L"Tools");
    record.RemoveSection(kCaption1);
    EXPECT_EQ(record.GetSectionNames(), (Strings{kGuid4}));
    record.RemoveSection(L"Q&A");
    EXPECT_TRUE(record.IsEmpty());
    record.Save();
    OvUninstallXmlLog again(path);
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_TRUE(again.GetSectionNames().empty());
}

TEST_F(XmlRecordFile, SetEntryKindRenamesExactlyItsElementInTheFilesOwnEncoding)
{
    // The first entry of the first section, its text escaped twice in the file.
    const std::string text = "C:\\Program Files\\GLD\\R&amp;amp;D &amp;lt;1&amp;gt;.dll";
    const Strings changed = {kPath1 + L"=FileCopy0", kFolder1 + L"=CreateFolder"};
    for (const XmlFixture& f : kFixtures) {
        SCOPED_TRACE(Narrow(f.file));
        const std::wstring path = Copy(f);
        {
            OvUninstallXmlLog record(path);
            EXPECT_TRUE(record.SetEntryKind(kCaption1, kPath1, L"FileCopy0"));
            EXPECT_EQ(testfiles::ReadBytes(path), FixtureBytes(f.file)) << "memory only until Save";
            EXPECT_EQ(record.GetSectionEntries(kGuid1), changed);
            EXPECT_EQ(record.GetValue(kCaption1, kPath1, L"-"), L"FileCopy0");
            EXPECT_EQ(record.GetEntryCount(kCaption1), 2u);
            EXPECT_EQ(record.GetSectionNames(), (Strings{kGuid1, kGuid2, kGuid3, kGuid4}));
            record.Save();
        }
        // Only the start and end tags' names change; the text and every other byte stay.
        ExpectFixtureChanged(path, f, "<FileCopy>" + text + "</FileCopy>", "<FileCopy0>" + text + "</FileCopy0>");

        OvUninstallXmlLog again(path);
        EXPECT_EQ(again.GetSectionEntries(kCaption1), changed);
        EXPECT_EQ(again.GetSectionEntries(L"Tools"), kEntries2);
        EXPECT_EQ(again.GetSectionEntries(kGuid3), kEntries3);
    }
}

TEST_F(XmlRecordFile, SetEntryKindThatFindsNothingChangesNothing)
{
    const struct {
        const char* what;
        std::wstring section, key, kind;
    } cases[] = {
        {"unknown section", L"Absent", kPath1, L"FileCopy0"},
        {"unknown key", kCaption1, L"C:\\Program Files\\GLD\\other.dll", L"FileCopy0"},
        {"the key as written, still escaped", kCaption1, L"C:\\Program Files\\GLD\\R&amp;D &lt;1&gt;.dll",
         L"FileCopy0"},
        {"a kind is no key", kCaption1, L"FileCopy", L"FileCopy0"},
        {"only the first Entry of a caption is looked at", L"Tools", L"C:\\Tools\\second.txt", L"FileCopy0"},
        {"sections compare with their letter case", L"tools", L"HKEY_LOCAL_MACHINE\\Software\\GLD\\Tools",
         L"FileCopy0"},
        {"keys compare with their letter case", L"Tools", L"hkey_local_machine\\software\\gld\\tools", L"FileCopy0"},
        {"a section without entries", L"Q&A", L"", L"FileCopy0"},
        {"an empty kind names no element", kCaption1, kPath1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = Copy(kFixtures[0]);
        OvUninstallXmlLog record(path);
        EXPECT_FALSE(record.SetEntryKind(c.section, c.key, c.kind));
        ExpectFixtureContent(record);
        record.Save();
        EXPECT_EQ(testfiles::ReadBytes(path), FixtureBytes(kFixtures[0].file));
    }
}

TEST_F(XmlRecordFile, SetEntryKindRenamesTheFirstMatchOfItsOwnSectionOnly)
{
    const std::wstring path = folder_ + L"twice.xml";
    ASSERT_TRUE(
        testfiles::WriteBytes(path, "<ALL>"
                                    "<Entry GUID=\"g\"><FileCopy3>C:\\a</FileCopy3><FileCopy3>C:\\a</FileCopy3></Entry>"
                                    "<Entry GUID=\"h\"><FileCopy3>C:\\a</FileCopy3></Entry>"
                                    "</ALL>"));
    OvUninstallXmlLog record(path);
    EXPECT_TRUE(record.SetEntryKind(L"g", L"C:\\a", L"FileCopy0"));
    EXPECT_EQ(record.GetSectionEntries(L"g"), (Strings{L"C:\\a=FileCopy0", L"C:\\a=FileCopy3"}));
    EXPECT_EQ(record.GetValue(L"g", L"C:\\a", L"-"), L"FileCopy0");
    EXPECT_EQ(record.GetSectionEntries(L"h"), (Strings{L"C:\\a=FileCopy3"}));
    // Still the first: the entry keeps its place. A kind is encoded as SetValue
    // names elements, and read back decoded.
    EXPECT_TRUE(record.SetEntryKind(L"g", L"C:\\a", L"R&D"));
    EXPECT_EQ(record.GetSectionEntries(L"g"), (Strings{L"C:\\a=R&D", L"C:\\a=FileCopy3"}));
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"g", L"h"}));
    record.Save();
    EXPECT_EQ(testfiles::ReadBytes(path),
              "<ALL><Entry GUID=\"g\"><R&amp;D>C:\\a</R&amp;D><FileCopy3>C:\\a</FileCopy3></Entry>"
              "<Entry GUID=\"h\"><FileCopy3>C:\\a</FileCopy3></Entry></ALL>\r\n");
    OvUninstallXmlLog again(path);
    EXPECT_EQ(again.GetSectionEntries(L"g"), (Strings{L"C:\\a=R&D", L"C:\\a=FileCopy3"}));
    EXPECT_EQ(again.GetSectionEntries(L"h"), (Strings{L"C:\\a=FileCopy3"}));
}

TEST_F(XmlRecordFile, OddLayoutsReadAsThePartsThatMatter)
{
    const struct {
        const char* what;
        const char* text;
        Strings names;
    } cases[] = {
        {"no ALL", "<Root><Entry GUID=\"x\"/></Root>", {}},
        {"empty ALL", "<?xml version=\"1.0\"?><ALL/>", {}},
        {"ALL without Entry", "<ALL><Other GUID=\"x\"/></ALL>", {}},
        {"Entry without GUID", "<ALL><Entry Caption=\"c\"><FileCopy>C:\\a</FileCopy></Entry></ALL>", {L""}},
        {"only the first ALL", "<ALL><Entry GUID=\"a\"/></ALL><ALL><Entry GUID=\"b\"/></ALL>", {L"a"}},
        {"Entry nested deeper is not a section", "<ALL><Group><Entry GUID=\"a\"/></Group></ALL>", {}},
        {"CDATA text is taken literally",
         "<ALL><Entry GUID=\"g\"><FileCopy><![CDATA[C:\\a&amp;b]]></FileCopy></Entry></ALL>",
         {L"g"}},
    };
    const std::wstring path = folder_ + L"odd.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path, c.text));
        OvUninstallXmlLog record(path);
        EXPECT_EQ(record.GetSectionNames(), c.names);
        EXPECT_EQ(record.IsEmpty(), c.names.empty());
    }
    OvUninstallXmlLog cdata(path);
    EXPECT_EQ(cdata.GetSectionEntries(L"g"), (Strings{L"C:\\a&b=FileCopy"}));
    ASSERT_TRUE(testfiles::WriteBytes(path, cases[3].text));
    OvUninstallXmlLog noGuid(path);
    EXPECT_EQ(noGuid.GetSectionEntries(L"c"), (Strings{L"C:\\a=FileCopy"}));
}

TEST_F(XmlRecordFile, MissingFileIsANewDocumentWithOnlyTheDeclaration)
{
    const std::wstring path = folder_ + L"new.xml";
    OvUninstallXmlLog record(path);
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_TRUE(record.GetSectionNames().empty());
    EXPECT_EQ(record.GetValue(L"A", L"x", L"d"), L"d");
    record.Save();
    EXPECT_EQ(testfiles::ReadBytes(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
}

TEST_F(XmlRecordFile, WrittenSectionsUseTheLayoutTheReadersExpect)
{
    const std::wstring path = folder_ + L"written.xml";
    {
        OvUninstallXmlLog record(path);
        record.OpenSection(L"Calc>A1");
        record.SetValue(L"C:\\a&b<c>.txt", L"FileCopy");
        record.SetValue(L"MainApp", L"C:\\calc.exe");
        record.SetValue(L"GUID", L"{X}");
        record.OpenSection(L"Help");
        record.SetValue(L"C:\\Help", L"CreateFolder");
        record.Save();
    }
    EXPECT_EQ(testfiles::ReadBytes(path),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<ALL><Entry Caption=\"Calc&gt;A1\" GUID=\"Calc&gt;A1\">"
              "<FileCopy>C:\\a&amp;amp;b&amp;lt;c&amp;gt;.txt</FileCopy>"
              "<MainApp>C:\\calc.exe</MainApp><GUID>{X}</GUID></Entry>"
              "<Entry Caption=\"Help\" GUID=\"Help\"><CreateFolder>C:\\Help</CreateFolder></Entry></ALL>\r\n");
    OvUninstallXmlLog again(path);
    EXPECT_EQ(again.GetSectionNames(), (Strings{L"Calc>A1", L"Help"}));
    EXPECT_EQ(again.GetSectionEntries(L"Calc>A1"),
              (Strings{L"C:\\a&b<c>.txt=FileCopy", L"C:\\calc.exe=MainApp", L"{X}=GUID"}));
    EXPECT_EQ(again.GetValue(L"Calc>A1", L"C:\\a&b<c>.txt", L"-"), L"FileCopy");
    EXPECT_EQ(again.GetEntryCount(L"Help"), 1u);
}

TEST_F(XmlRecordFile, BadFilesGiveWhatTheParserKeptAndNoWarning)
{
    const std::string whole = FixtureBytes(L"xml\\utf8.xml");
    const struct {
        const char* what;
        std::string bytes;
        Strings names;
    } cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2), {}},
        {"unknown encoding name",
         "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>\r\n"
         "<ALL><Entry GUID=\"g\"><FileCopy>C:\\\xc3\xa9.txt</FileCopy></Entry></ALL>\r\n",
         {L"g"}},
        {"random bytes", "\x8f\x01<\xfe>\"&\x00\x7f<<?!", {}},
        {"not XML at all", "[Section]\r\nkey=value\r\n", {}},
    };
    const std::wstring path = folder_ + L"bad.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path, c.bytes));
        LogTail log;
        OvUninstallXmlLog record(path);
        EXPECT_EQ(record.GetSectionNames(), c.names);
        EXPECT_EQ(record.IsEmpty(), c.names.empty());
        EXPECT_TRUE(record.GetSectionEntries(L"g").size() <= 1);
        EXPECT_TRUE(log.Lines().empty());
    }
    ASSERT_TRUE(testfiles::WriteBytes(path, cases[1].bytes));
    OvUninstallXmlLog reread(path);
    EXPECT_EQ(reread.GetSectionEntries(L"g"), (Strings{L"C:\\\u00e9.txt=FileCopy"}));
}

TEST_F(XmlRecordFile, SaveThatCannotEncodeOrWriteIsLoggedAndLeavesTheFile)
{
    const std::string gbk = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<ALL><Entry GUID=\"g\"/></ALL>\r\n";
    const std::string utf8 = "<?xml version=\"1.0\"?>\r\n<ALL><Entry GUID=\"g\"/></ALL>\r\n";
    const struct {
        const char* what;
        std::string original;
        std::wstring object; // written into a new section before Save
        bool lockFile;
        std::string why; // the reason in the log line; empty: saved, no line
    } cases[] = {
        {"a Thai letter in GB2312", gbk, L"C:\\\u0e01.txt", false,
         "U+0E01 (character 121) has no form in code page 936"},
        {"a lone surrogate in UTF-8", utf8, L"C:\\\xd800.txt", false, "U+D800 (character 103) has no form in UTF-8"},
        // The new text cannot take the place of a file held open without sharing.
        {"a file another program holds open", utf8, L"C:\\a.txt", true, "the file cannot be written, error 5"},
        {"Chinese in GB2312 saves", gbk, L"C:\\\u6570\u636e.txt", false, ""},
    };
    const std::wstring path = folder_ + L"record.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path, c.original));
        OvUninstallXmlLog record(path);
        record.OpenSection(L"New>x0");
        record.SetValue(c.object, L"FileCopy");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.lockFile)
            held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        LogTail log;
        record.Save();
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        if (c.why.empty()) {
            EXPECT_TRUE(log.Lines().empty());
            OvUninstallXmlLog again(path);
            EXPECT_EQ(again.GetSectionEntries(L"New>x0"), (Strings{c.object + L"=FileCopy"}));
            continue;
        }
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"<!> write xml log error: " + c.why + ": " + Narrow(path)}));
        EXPECT_EQ(testfiles::ReadBytes(path), c.original);
        EXPECT_FALSE(testfiles::Exists(SavingPath(path))) << "nothing is left beside the record";
        EXPECT_EQ(record.GetSectionNames(), (Strings{L"g", L"New>x0"})) << "the record in memory keeps the change";
    }
}

TEST_F(XmlRecordFile, SectionsWrittenInMemoryAreFoundBeforeAnySave)
{
    OvUninstallXmlLog record(folder_ + L"new.xml");
    EXPECT_TRUE(record.IsEmpty());
    // A read that finds a section moves the position the writer goes on from, so
    // such reads come after it; the others leave it alone.
    record.OpenSection(L"A>x0");
    EXPECT_FALSE(record.IsEmpty());
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"A>x0"}));
    EXPECT_EQ(record.GetValue(L"Absent", L"x", L"-"), L"-");
    record.SetValue(L"C:\\a.txt", L"FileCopy");
    record.OpenSection(L"B>x0");
    record.SetValue(L"C:\\b", L"CreateFolder");
    EXPECT_FALSE(record.IsEmpty());
    EXPECT_EQ(record.GetSectionEntries(L"A>x0"), (Strings{L"C:\\a.txt=FileCopy"}));
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"A>x0", L"B>x0"}));
    EXPECT_EQ(record.GetValue(L"B>x0", L"C:\\b", L"-"), L"CreateFolder");
    record.RemoveSection(L"A>x0");
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"B>x0"}));
    EXPECT_EQ(record.GetEntryCount(L"A>x0"), 0u);
    bool is64 = false;
    EXPECT_EQ(record.GetRealIdent(L"b>x0", L"", is64), L"B>x0");
    record.RemoveSection(L"B>x0");
    EXPECT_TRUE(record.IsEmpty());
}

TEST_F(XmlRecordFile, ANameCarriedByTwoEntriesFindsTheFirstEitherWay)
{
    const std::wstring path = folder_ + L"twice.xml";
    ASSERT_TRUE(testfiles::WriteBytes(path, "<ALL>"
                                            "<Entry Caption=\"A\" GUID=\"K\"><FileCopy>C:\\1</FileCopy></Entry>"
                                            "<Entry Caption=\"K\" GUID=\"G\"><FileCopy>C:\\2</FileCopy></Entry>"
                                            "<Entry Caption=\"B\" GUID=\"G\"><FileCopy>C:\\3</FileCopy></Entry>"
                                            "<Entry Caption=\"G\" GUID=\"A\"><FileCopy>C:\\4</FileCopy></Entry>"
                                            "</ALL>"));
    OvUninstallXmlLog record(path);
    const struct {
        const wchar_t* section;
        const wchar_t* object;
    } cases[] = {
        {L"K", L"C:\\1"}, // GUID of the first before the caption of the second
        {L"G", L"C:\\2"}, // GUID of the second before the GUID of the third and a caption
        {L"A", L"C:\\1"}, // caption of the first before the GUID of the fourth
        {L"B", L"C:\\3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.section));
        EXPECT_EQ(record.GetSectionEntries(c.section), (Strings{std::wstring(c.object) + L"=FileCopy"}));
    }
}

TEST_F(XmlRecordFile, ReadsAfterAChangeSeeTheDocumentAsItNowStands)
{
    // A section's entries, once read, are kept until the document changes.
    const std::wstring path = folder_ + L"changed.xml";
    ASSERT_TRUE(testfiles::WriteBytes(path, "<ALL>"
                                            "<Entry Caption=\"K\" GUID=\"K\"><FileCopy>C:\\1</FileCopy></Entry>"
                                            "<Entry Caption=\"K\" GUID=\"K\"><CreateFolder>C:\\2</CreateFolder></Entry>"
                                            "</ALL>"));
    OvUninstallXmlLog record(path);
    EXPECT_EQ(record.GetSectionEntries(L"K"), (Strings{L"C:\\1=FileCopy"}));
    EXPECT_EQ(record.GetValue(L"K", L"C:\\1", L"-"), L"FileCopy");
    record.RemoveSection(L"K");
    EXPECT_EQ(record.GetSectionEntries(L"K"), (Strings{L"C:\\2=CreateFolder"}));
    EXPECT_EQ(record.GetValue(L"K", L"C:\\1", L"-"), L"-");
    EXPECT_EQ(record.GetValue(L"K", L"C:\\2", L"-"), L"CreateFolder");
    EXPECT_EQ(record.GetEntryCount(L"K"), 1u);

    record.OpenSection(L"N");
    record.SetValue(L"C:\\a", L"FileCopy");
    EXPECT_EQ(record.GetSectionEntries(L"N"), (Strings{L"C:\\a=FileCopy"}));
    record.OpenSection(L"M");
    record.SetValue(L"C:\\b", L"LNK");
    record.SetValue(L"C:\\c", L"LNK");
    EXPECT_EQ(record.GetSectionEntries(L"M"), (Strings{L"C:\\b=LNK", L"C:\\c=LNK"}));
    EXPECT_EQ(record.GetSectionEntries(L"N"), (Strings{L"C:\\a=FileCopy"}));
    EXPECT_EQ(record.GetValue(L"M", L"C:\\c", L"-"), L"LNK");
    record.RemoveSection(L"K");
    EXPECT_EQ(record.GetSectionEntries(L"K"), Strings{});
    EXPECT_EQ(record.GetValue(L"K", L"C:\\2", L"-"), L"-");
    EXPECT_EQ(record.GetSectionNames(), (Strings{L"N", L"M"}));
}
