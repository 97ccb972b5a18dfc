// The XML record in every form a declaration and a byte-order mark can take:
// each file is loaded, looked up, has a section removed or entries' kinds changed,
// is saved and reloaded; the saved bytes must be the original but for what was
// changed, in the file's own encoding, and the Chinese paths must come back
// unchanged.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "OvUninstallXmlLog.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

using recordtest::LogTail;
using recordtest::Narrow;
using Strings = std::vector<std::wstring>;

namespace {

// Puts one record body through OvUninstallXmlLog in many encodings and heads. Bytes turns wide
// text into a file's bytes, both for the input and for the expected result, so a saved file can be
// compared byte for byte. For each case the fixture's ChangeAndSave writes the file, opens a
// record on it, runs the test's change and saves; the test then compares the bytes and opens a
// second record on the same path. The expected markup is cut from kBody, so the pieces named in
// the tests must match it exactly.
enum class Form { kUtf8, kUtf8Mark, kUtf16Le, kUtf16LeMark, kUtf16Be, kUtf16BeMark, kGbk };

// The UTF-16 forms return from the switch; the rest go on to WideCharToMultiByte with code page
// 936 or UTF-8.
std::string Bytes(const std::wstring& text, Form form)
{
    switch (form) {
    case Form::kUtf16Le: return recordtest::Utf16(text, true);
    case Form::kUtf16LeMark: return "\xFF\xFE" + recordtest::Utf16(text, true);
    case Form::kUtf16Be: return recordtest::Utf16(text, false);
    case Form::kUtf16BeMark: return "\xFE\xFF" + recordtest::Utf16(text, false);
    // Listed by name and without a default, so a compiler that checks switches can point out a
    // Form added later and not handled.
    case Form::kUtf8:
    case Form::kUtf8Mark:
    case Form::kGbk: break;
    }
    const UINT codePage = form == Form::kGbk ? 936 : CP_UTF8;
    const int size = static_cast<int>(text.size());
    // The first call measures and the second fills. The length is passed explicitly, so no closing
    // NUL is counted or written.
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    // With these flags a character the code page lacks is replaced without an error, so the texts
    // in this file must keep to characters that code page 936 has.
    WideCharToMultiByte(codePage, 0, text.data(), size, &bytes[0], needed, nullptr, nullptr);
    return (form == Form::kUtf8Mark ? "\xEF\xBB\xBF" : "") + bytes;
}

const std::wstring kData = L"C:\\\u6570\u636e";           // C:\数据
// The path as the record gives it, after two decodings. The file has R&amp;amp;D
// &amp;lt;2&amp;gt;, the first pass gives R&amp;D &lt;2&gt; and the second R&D <2>.
const std::wstring kSteel = L"C:\\\u94a2\u7b4b\\R&D <2>"; // C:\钢筋\R&D <2>
// The GUIDs are escaped once in the file, unlike the paths and captions: ">" stands there as
// "&gt;".
const std::wstring kGuid1 = L"{A1}\u8ba1\u4ef7>x0";
const std::wstring kGuid2 = L"{A2}>x1";
const std::wstring kGuid3 = L"{A3}>x0";
// The second Entry, removed by every case (the white space around it stays),
// and all that follows the head.
const std::wstring kSecond = L"<Entry Caption=\"\u94a2\u7b4b\" GUID=\"{A2}&gt;x1\">\r\n"
                             L"\t\t<FileCopy>C:\\\u94a2\u7b4b\\R&amp;amp;D &amp;lt;2&amp;gt;</FileCopy>\r\n"
                             L"\t</Entry>";
// Uses kSecond while being initialised, so it must stay below it; variables in one file are set up
// in the order they are declared. The tab before the second entry and the line break after it are
// kept outside kSecond, so they remain when that entry is removed.
const std::wstring kBody = L"<ALL>\r\n"
                           L"\t<Entry Caption=\"\u5e7f\u8054\u8fbe\" GUID=\"{A1}\u8ba1\u4ef7&gt;x0\">\r\n"
                           L"\t\t<FileCopy>C:\\\u6570\u636e\\a.txt</FileCopy>\r\n"
                           L"\t\t<CreateFolder>C:\\\u6570\u636e</CreateFolder>\r\n"
                           L"\t</Entry>\r\n"
                           L"\t"
                           + kSecond
                           + L"\r\n"
                             L"\t<Entry Caption=\"Q&amp;amp;A\" GUID=\"{A3}&gt;x0\">\r\n"
                             L"\t\t<CreateFolder>C:\\\u94a2\u7b4b</CreateFolder>\r\n"
                             L"\t</Entry>\r\n"
                             L"</ALL>\r\n";

// The form decides the bytes and the head only says what the file declares. The two may disagree,
// as in the case where a UTF-8 mark stands before a GB2312 declaration.
struct EncodingCase {
    const char* what;
    std::wstring head; // what comes before <ALL>
    Form form;
    std::wstring savedHead; // how Save writes the head: white space before the first node goes
};

const std::wstring kGbDecl = L"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";

// The saved heads show what Save makes uniform: "<?XML" becomes "<?xml", blanks around "=" go, and
// a declaration directly after a processing instruction moves to a line of its own. The kind of
// quotes and the case of attribute names and values stay.
const EncodingCase kCases[] = {
    // GB2312 and GBK, declared in the forms the parser takes.
    {"GB2312 declared at the start", kGbDecl, Form::kGbk, kGbDecl},
    {"upper-case XML", L"<?XML version=\"1.0\" encoding=\"GB2312\"?>\r\n", Form::kGbk,
     L"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n"},
    {"mixed-case Xml, gbk in lower case", L"<?Xml version=\"1.0\" encoding=\"gbk\"?>\r\n", Form::kGbk,
     L"<?xml version=\"1.0\" encoding=\"gbk\"?>\r\n"},
    {"after a line break", L"\r\n" + kGbDecl, Form::kGbk, kGbDecl},
    {"after spaces and a tab", L"  \t" + kGbDecl, Form::kGbk, kGbDecl},
    {"upper-case ENCODING in single quotes, blanks around '='", L"<?xml version='1.0' ENCODING = 'GBK'?>\r\n",
     Form::kGbk, L"<?xml version='1.0' ENCODING='GBK'?>\r\n"},
    {"after a comment holding Chinese", L"<!-- \u5b89\u88c5 -->\r\n" + kGbDecl, Form::kGbk,
     L"<!-- \u5b89\u88c5 -->\r\n" + kGbDecl},
    {"after a processing instruction", L"<?installer step=\"1\"?>" + kGbDecl, Form::kGbk,
     L"<?installer step=\"1\"?>\r\n" + kGbDecl},
    // UTF-8, with and without a mark.
    {"UTF-8 without a declaration", L"", Form::kUtf8, L""},
    {"UTF-8 declared in upper case after a line break", L"\r\n<?XML version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
     Form::kUtf8, L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"},
    {"UTF-8 with a mark", L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", Form::kUtf8Mark,
     L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"},
    {"a UTF-8 mark outweighs a GBK declaration", kGbDecl, Form::kUtf8Mark, kGbDecl},
    {"UTF-8 with a mark and a line break first", L"\r\n<?xml version=\"1.0\"?>\r\n", Form::kUtf8Mark,
     L"<?xml version=\"1.0\"?>\r\n"},
    // UTF-16 in both byte orders, with and without a mark.
    {"UTF-16LE with a mark", L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n", Form::kUtf16LeMark,
     L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"},
    {"UTF-16LE without a mark, after a line break", L"\r\n<?XML version=\"1.0\" encoding=\"UTF-16\"?>\r\n",
     Form::kUtf16Le, L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"},
    {"UTF-16LE without a mark or declaration", L"", Form::kUtf16Le, L""},
    {"UTF-16BE with a mark, mixed case", L"<?xMl version=\"1.0\" encoding=\"utf-16\"?>\r\n", Form::kUtf16BeMark,
     L"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"},
    {"UTF-16BE without a mark, after spaces", L"  <?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n", Form::kUtf16Be,
     L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"},
};

// kBody with the first of each given piece of markup replaced.
std::wstring BodyReplacing(const std::vector<std::pair<std::wstring, std::wstring>>& pieces)
{
    std::wstring text = kBody;
    // Each piece is looked for in the text as changed so far. If it is missing, find returns npos
    // and replace throws std::out_of_range, so a piece that no longer matches kBody fails the
    // test.
    for (const auto& piece : pieces)
        text.replace(text.find(piece.first), piece.first.size(), piece.second);
    return text;
}

// kBody without the given pieces of markup.
std::wstring BodyWithout(const std::vector<std::wstring>& pieces)
{
    std::vector<std::pair<std::wstring, std::wstring>> removed;
    for (const std::wstring& piece : pieces)
        removed.emplace_back(piece, std::wstring());
    return BodyReplacing(removed);
}

class XmlRecordEncoding : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = recordtest::ScratchFolder(L"xml-encoding");
        path_ = folder_ + L"record.xml";
    }
    void TearDown() override { testfiles::RemoveTree(folder_); }
    // Writes the case's file, lets `change` work on the record read from it and
    // saves; nothing may reach the diagnostic log on the way.
    template <typename Change>
    void ChangeAndSave(const EncodingCase& c, Change change)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // to its own checks.
        ASSERT_TRUE(testfiles::WriteBytes(path_, Bytes(c.head + kBody, c.form)));
        // Must be created before the record: it marks the log's end, and messages from reading the
        // file are to be counted too.
        LogTail log;
        OvUninstallXmlLog record(path_);
        change(record);
        record.Save();
        // Checked after Save, so it covers reading, the change and writing together.
        EXPECT_TRUE(log.Lines().empty());
    }
    std::wstring folder_;
    std::wstring path_;
};

// Looks the sections up by GUID and by caption. With withSecond false the second section must be
// gone from each kind of lookup, while the others answer as before.
void ExpectContent(OvUninstallXmlLog& record, bool withSecond)
{
    // An entry is given as path=kind, where the kind is the tag name in the file.
    const Strings first = {kData + L"\\a.txt=FileCopy", kData + L"=CreateFolder"};
    EXPECT_EQ(record.GetSectionNames(), withSecond ? (Strings{kGuid1, kGuid2, kGuid3}) : (Strings{kGuid1, kGuid3}));
    EXPECT_EQ(record.GetSectionEntries(kGuid1), first);
    EXPECT_EQ(record.GetSectionEntries(L"\u5e7f\u8054\u8fbe"), first) << "by caption";
    EXPECT_EQ(record.GetValue(kGuid1, kData + L"\\a.txt", L"-"), L"FileCopy");
    EXPECT_EQ(record.GetSectionEntries(kGuid2), withSecond ? Strings{kSteel + L"=FileCopy"} : Strings{});
    EXPECT_EQ(record.GetSectionEntries(L"Q&A"), (Strings{L"C:\\\u94a2\u7b4b=CreateFolder"}));
    // The call needs this variable, but what it puts there is not checked here.
    bool is64 = false;
    // The name is matched without regard to case and comes back as the file spells it: {a1} finds
    // {A1}. For a caption the part from ">" on is not returned, so "q&A>1" gives "Q&A".
    EXPECT_EQ(record.GetRealIdent(L"{a1}\u8ba1\u4ef7>x0", L"", is64), kGuid1);
    EXPECT_EQ(record.GetRealIdent(L"q&A>1", L"", is64), L"Q&A");
    EXPECT_EQ(record.GetRealIdent(L"\u94a2\u7b4b>1", L"", is64), withSecond ? L"\u94a2\u7b4b" : L"");
}

} // namespace

TEST_F(XmlRecordEncoding, EveryFormReadsSavesAndReadsAgainUnchanged)
{
    for (const EncodingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ChangeAndSave(c, [](OvUninstallXmlLog& record) {
            ExpectContent(record, true);
            // Removed by its caption, while the checks before and after it also ask for it by
            // GUID.
            record.RemoveSection(L"\u94a2\u7b4b");
        });
        EXPECT_EQ(testfiles::ReadBytes(path_), Bytes(c.savedHead + BodyWithout({kSecond}), c.form))
            << "the original minus the removed section, in the same encoding";
        // A new record reads the saved file, so the content is checked as stored and not as held
        // in memory.
        OvUninstallXmlLog again(path_);
        ExpectContent(again, false);
    }
}

// The kind of an entry is its element's name, so changing it must rewrite the start and end tags
// and leave the path between them as written, with both levels of escaping.
TEST_F(XmlRecordEncoding, ChangedKindsLeaveTheRestAsWrittenInTheSameEncoding)
{
    // Chinese text, text escaped twice, and a kind the encoding must carry.
    const std::wstring kept = L"\u4fdd\u7559"; // 保留
    // Whole elements are replaced, path included, because <FileCopy> alone occurs in two entries
    // and the first would be taken.
    const std::wstring body = BodyReplacing({
        {L"<FileCopy>C:\\\u6570\u636e\\a.txt</FileCopy>", L"<FileCopy0>C:\\\u6570\u636e\\a.txt</FileCopy0>"},
        {L"<FileCopy>C:\\\u94a2\u7b4b\\R&amp;amp;D &amp;lt;2&amp;gt;</FileCopy>",
         L"<" + kept + L">C:\\\u94a2\u7b4b\\R&amp;amp;D &amp;lt;2&amp;gt;</" + kept + L">"},
    });
    for (const EncodingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ChangeAndSave(c, [&](OvUninstallXmlLog& record) {
            // One section is addressed by caption and the other by GUID, and the path is given
            // decoded, as GetSectionEntries returns it.
            EXPECT_TRUE(record.SetEntryKind(L"\u5e7f\u8054\u8fbe", kData + L"\\a.txt", L"FileCopy0"));
            EXPECT_TRUE(record.SetEntryKind(kGuid2, kSteel, kept));
        });
        EXPECT_EQ(testfiles::ReadBytes(path_), Bytes(c.savedHead + body, c.form));
        OvUninstallXmlLog again(path_);
        EXPECT_EQ(again.GetSectionNames(), (Strings{kGuid1, kGuid2, kGuid3}));
        // The changed entry keeps its place before the folder entry, so the order within a section
        // survives as well.
        EXPECT_EQ(again.GetSectionEntries(kGuid1), (Strings{kData + L"\\a.txt=FileCopy0", kData + L"=CreateFolder"}));
        EXPECT_EQ(again.GetSectionEntries(kGuid2), (Strings{kSteel + L"=" + kept}));
        EXPECT_EQ(again.GetSectionEntries(L"Q&A"), (Strings{L"C:\\\u94a2\u7b4b=CreateFolder"}));
    }
}
