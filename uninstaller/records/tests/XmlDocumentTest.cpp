// The XML document under the XML record: walking by position, changing it, text
// references, and files in every encoding it knows, read and written back.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "OvXmlDocument.h"
#include "OvXmlFileEncoding.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

using recordtest::Narrow;
using recordtest::Utf16;

namespace {

// Drives OvXmlDocument and OvXmlFileEncoding through tables of cases, with SCOPED_TRACE naming the
// case that fails. A document has one moving position that its calls share: FindElem looks along
// the current level, FindChildElem selects a child, IntoElem makes that child current and
// OutOfElem goes back up. Results therefore depend on the calls before them. Tests on text go in
// through SetDoc and compare GetDoc; those on files write exact bytes, call Load and Save, and
// compare the bytes again. The file tests share this fixture, which gives each its own scratch
// folder.
class XmlDocumentFile : public ::testing::Test {
protected:
    void SetUp() override { folder_ = recordtest::ScratchFolder(L"xml-doc"); }
    // GoogleTest calls this even when an ASSERT has ended the test body, so a failed test leaves
    // no files behind.
    void TearDown() override { testfiles::RemoveTree(folder_); }
    std::wstring folder_;
};

// Parses `text`, a document <r>...</r>, and leaves the position on the first <a>
// inside <r>.
bool OnFirstA(OvXmlDocument& doc, const wchar_t* text)
{
    // The order matters: <r> is found on the document level, and its children can be searched once
    // IntoElem has gone down. The chain stops at the first step that fails, so a caller asserting
    // the result knows <a> is current.
    return doc.SetDoc(text) && doc.FindElem(L"r") && doc.IntoElem() && doc.FindElem(L"a");
}

} // namespace

// Follows one position through a small tree: along a level, over the children, down into one and
// back up.
TEST(XmlDocument, WalksLevelsElementsAndChildren)
{
    OvXmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(L"<r><a id=\"1\"/><!-- note --><b/><a id=\"2\"><c>t1</c>text<d>t2</d></a></r>"));
    EXPECT_FALSE(doc.FindElem(L"a")) << "only the document level at first";
    ASSERT_TRUE(doc.FindElem(L"r"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"id"), L"1");
    // The search goes on from the current element instead of starting over, so it passes the
    // comment and <b/> and reaches the <a> with id 2.
    ASSERT_TRUE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"id"), L"2");
    EXPECT_FALSE(doc.FindElem(L"a"));
    EXPECT_EQ(doc.GetAttrib(L"id"), L"2") << "a failed find keeps the position";
    EXPECT_EQ(doc.GetAttrib(L"none"), L"");
    // Without a name the next child of any name is taken, here <c>. The parent <a> stays current,
    // which is why the GetChild calls are used to read it.
    ASSERT_TRUE(doc.FindChildElem());
    EXPECT_EQ(doc.GetChildTagName(), L"c");
    EXPECT_EQ(doc.GetChildData(), L"t1");
    ASSERT_TRUE(doc.FindChildElem(L"d"));
    EXPECT_EQ(doc.GetChildData(), L"t2");
    // The failed search leaves <d> selected as the child, and the IntoElem that follows needs that
    // selection.
    EXPECT_FALSE(doc.FindChildElem());
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_EQ(doc.GetTagName(), L"d") << "the current child becomes the current element";
    // Going up makes the parent current again and keeps the element just left as its selected
    // child, so the child tag is still "d".
    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), L"a");
    EXPECT_EQ(doc.GetChildTagName(), L"d");
    // After a reset there is no current element, so there is no level to leave, and a FindElem
    // without a name starts at the root again.
    doc.ResetPos();
    EXPECT_FALSE(doc.OutOfElem());
    EXPECT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetTagName(), L"r");
}

// Where a new element lands depends on the current element, and each change moves that, so the
// calls have to run in this order.
TEST(XmlDocument, AddsAndRemovesAroundTheCurrentElement)
{
    OvXmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(L"<r><a/><b/><c/></r>"));
    doc.FindElem(L"r");
    doc.IntoElem();
    doc.FindElem(L"c");
    ASSERT_TRUE(doc.RemoveElem());
    EXPECT_EQ(doc.GetTagName(), L"b") << "the element before becomes current";
    // The new element goes right after <b>, current since the removal, and becomes current itself,
    // so the SetAttrib calls below act on <n>. The value is given as plain text; its "&", "<" and
    // ">" are escaped on the way in.
    ASSERT_TRUE(doc.AddElem(L"n", L"x&y<z>"));
    // This value is replaced by the next call. The expected text holds k once, with "v" and still
    // before q, so setting an existing attribute changes it in place and leaves nothing of the old
    // value.
    ASSERT_TRUE(doc.SetAttrib(L"k", L"a\"&<>"));
    ASSERT_TRUE(doc.SetAttrib(L"k", L"v"));
    // Within an attribute a double quote has to be escaped, or it would end the value: 1"2 is
    // written as 1&quot;2.
    ASSERT_TRUE(doc.SetAttrib(L"q", L"1\"2"));
    // The position is on <n> and <a> lies before it. A search does not turn back, so neither of
    // these two calls finds it, and the reset below is needed to reach it.
    doc.FindElem(L"a");
    EXPECT_FALSE(doc.FindElem(L"a"));
    doc.ResetPos();
    doc.FindElem(L"r");
    doc.IntoElem();
    doc.FindElem(L"a");
    ASSERT_TRUE(doc.RemoveElem());
    EXPECT_EQ(doc.GetTagName(), L"") << "nothing before the first element";
    // With no current element on this level, the new one is added at the end, after <n>, despite
    // its name.
    ASSERT_TRUE(doc.AddElem(L"first"));
    // The document was set without a line break at its end; GetDoc gives one, so the expected
    // texts in these tests end in "\r\n".
    EXPECT_EQ(doc.GetDoc(), L"<r><b/><n k=\"v\" q=\"1&quot;2\">x&amp;y&lt;z&gt;</n><first/></r>\r\n");
}

TEST(XmlDocument, RemovingAnElementLeavesItsNeighboursAndItsParentsTagsAsWritten)
{
    // Each expected text is the input with the bytes of one element cut out and the final line
    // break added. In the white space case this leaves two line breaks with their tabs in a row,
    // because neither run belongs to the element.
    const struct {
        const char* what;
        const wchar_t* text; // <r><a>...</a></r>; the first element in <a> is removed
        const wchar_t* after;
    } cases[] = {
        {"one of two", L"<r><a><b/><c>x</c></a></r>", L"<r><a><c>x</c></a></r>\r\n"},
        {"the last child: the end tag stays", L"<r><a k=\"v\"><b>x</b></a></r>", L"<r><a k=\"v\"></a></r>\r\n"},
        {"white space around it stays", L"<r><a>\r\n\t<b/>\r\n\t<c/>\r\n</a></r>",
         L"<r><a>\r\n\t\r\n\t<c/>\r\n</a></r>\r\n"},
        {"text beside it stays", L"<r><a>x<b/>y</a></r>", L"<r><a>xy</a></r>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OvXmlDocument doc;
        ASSERT_TRUE(OnFirstA(doc, c.text));
        ASSERT_TRUE(doc.FindChildElem());
        // RemoveElem acts on the current element, not on the selected child, so the position has
        // to go down first.
        ASSERT_TRUE(doc.IntoElem());
        ASSERT_TRUE(doc.RemoveElem());
        // The first child had nothing before it, so no element is current on this level
        // afterwards. The level itself is kept: OutOfElem still finds its way back to <a>, even
        // when <a> is now empty.
        EXPECT_EQ(doc.GetTagName(), L"");
        ASSERT_TRUE(doc.OutOfElem());
        EXPECT_EQ(doc.GetTagName(), L"a");
        EXPECT_EQ(doc.GetDoc(), c.after);
    }
}

TEST(XmlDocument, RenamingAnElementChangesOnlyItsTagNames)
{
    const struct {
        const char* what;
        const wchar_t* text; // <r>...</r>; the first <a> in it is renamed
        const wchar_t* after;
    } cases[] = {
        {"attributes in both quotes, children and text stay", L"<r><a k=\"v\" q='1'><b>x</b>t</a></r>",
         L"<r><n k=\"v\" q='1'><b>x</b>t</n></r>\r\n"},
        {"written as <a/>", L"<r><a/></r>", L"<r><n/></r>\r\n"},
        {"written with an end tag and nothing in it", L"<r><a></a></r>", L"<r><n></n></r>\r\n"},
        {"white space and neighbours around it stay", L"<r>\r\n\t<b/>\r\n\t<a>x</a>\r\n\t<a/>\r\n</r>",
         L"<r>\r\n\t<b/>\r\n\t<n>x</n>\r\n\t<a/>\r\n</r>\r\n"},
        {"a child of the same name keeps its own", L"<r><a><a>x</a></a></r>", L"<r><n><a>x</a></n></r>\r\n"},
        {"references in the text stay as written", L"<r><a>&amp;amp;&#65;</a></r>",
         L"<r><n>&amp;amp;&#65;</n></r>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OvXmlDocument doc;
        ASSERT_TRUE(OnFirstA(doc, c.text));
        // Taken from GetDoc and not from the table, because GetDoc adds the final line break that
        // the input does not have.
        const std::wstring text = doc.GetDoc();
        EXPECT_FALSE(doc.SetElemName(L"")) << "an element needs a name";
        EXPECT_EQ(doc.GetDoc(), text);
        // Read after the refused call, so the difference checked below comes from the successful
        // rename alone.
        const unsigned long before = doc.Revision();
        ASSERT_TRUE(doc.SetElemName(L"n"));
        EXPECT_NE(doc.Revision(), before);
        EXPECT_EQ(doc.GetTagName(), L"n") << "it stays the current element";
        EXPECT_EQ(doc.GetDoc(), c.after);
        // The renamed element must still be linked to its parent, or the position could not go
        // back up to <r>.
        ASSERT_TRUE(doc.OutOfElem());
        EXPECT_EQ(doc.GetTagName(), L"r");
    }
    // A document just set has its position before the root, so there is nothing to rename until
    // FindElem has succeeded.
    OvXmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(L"<r/>"));
    EXPECT_FALSE(doc.SetElemName(L"n")) << "no current element";
    EXPECT_EQ(doc.GetDoc(), L"<r/>\r\n");
}

TEST(XmlDocument, DecodeTextUndoesReferencesAndLeavesTheRestAlone)
{
    // Text that is no valid reference comes back as written: a surrogate code, zero, a number
    // above 0x10FFFF, a missing or broken number, an unknown name. For a number beyond 16 bits,
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits give 0xD83D and its lower ten 0xDE00. The
    // limit on length counts the ';' itself: '#' and ten digits are 11 characters, so ';' is the
    // 12th and is found; with eleven digits it is the 13th and is not.
    const struct {
        const wchar_t* text;
        const wchar_t* decoded;
    } cases[] = {
        {L"a&amp;b&lt;c&gt;d&quot;e&apos;f", L"a&b<c>d\"e'f"},
        {L"&amp;amp;", L"&amp;"}, // one level per call
        {L"&#65;&#x42;&#X43;", L"ABC"},
        {L"&#x4e2d;&#25991;", L"\u4e2d\u6587"},
        {L"&#x1F600;", L"\xd83d\xde00"}, // beyond 16 bits: a surrogate pair
        {L"&#xD800;&#0;&#x110000;&#;&#x;&#12a;", L"&#xD800;&#0;&#x110000;&#;&#x;&#12a;"},
        {L"&nbsp;&unknown;& amp;&amp", L"&nbsp;&unknown;& amp;&amp"},
        // The ';' is looked for only in the 12 characters after '&'.
        {L"&#0000000065;", L"A"},
        {L"&#00000000065;", L"&#00000000065;"},
        {L"&&amp;&&lt;&", L"&&&<&"},
        // A body ends before the next '&': only the later reference is one.
        {L"&am&amp;", L"&am&"},
        {L"&#6&#65;&#x&#x42;", L"&#6A&#xB"},
        {L"&xxxxxxxxxxxxxxxxxxxx;&amp;", L"&xxxxxxxxxxxxxxxxxxxx;&"},
        {L"no references", L"no references"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(OvXmlDocument::DecodeText(c.text), c.decoded);
    }
    // Both kinds of quote stay as they are here, which suits text between tags. A value written
    // into an attribute needs its double quotes escaped as well, as SetAttrib does.
    EXPECT_EQ(OvXmlDocument::EncodeText(L"a&b<c>d\"e'"), L"a&amp;b&lt;c&gt;d\"e'");
    // Long runs decode completely, whatever follows them.
    const std::wstring ampersands(100000, L'&');
    // 100000 references of five characters each must shrink to 100000 single characters.
    std::wstring references;
    for (int i = 0; i < 100000; ++i)
        references += L"&amp;";
    EXPECT_EQ(OvXmlDocument::DecodeText(ampersands), ampersands);
    EXPECT_EQ(OvXmlDocument::DecodeText(references), ampersands);
    // The last "&" is followed directly by ";", which makes an empty body and no reference, so the
    // text still comes back whole.
    EXPECT_EQ(OvXmlDocument::DecodeText(ampersands + L";"), ampersands + L";");
}

// A saved position is tied to the revision it was taken at. Any of these changes makes it void,
// even one that does not touch the element it points to.
TEST(XmlDocument, APositionHoldsUntilTheDocumentChanges)
{
    // The changes are lambdas without captures, so they fit in a plain function pointer. They run
    // with <a> current, while the saved position is on <b>.
    const struct {
        const char* change;
        void (*apply)(OvXmlDocument&);
    } cases[] = {
        {"an element added", [](OvXmlDocument& d) { d.AddElem(L"n"); }},
        {"an element removed", [](OvXmlDocument& d) { d.RemoveElem(); }},
        {"an attribute set", [](OvXmlDocument& d) { d.SetAttrib(L"k", L"v"); }},
        {"an element renamed", [](OvXmlDocument& d) { d.SetElemName(L"n"); }},
        {"a new document", [](OvXmlDocument& d) { d.SetDoc(L"<r><a/><b/></r>"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        OvXmlDocument doc;
        ASSERT_TRUE(doc.SetDoc(L"<r><a/><b><c/></b></r>"));
        doc.FindElem(L"r");
        doc.IntoElem();
        doc.FindElem(L"b");
        doc.FindChildElem(L"c");
        // The position holds the selected child as well as the element, so going back to it
        // restores both <b> and <c>.
        const OvXmlDocument::Position atB = doc.GetPos();
        doc.ResetPos();
        ASSERT_TRUE(doc.SetPos(atB)) << "unchanged: back to the same place";
        EXPECT_EQ(doc.GetTagName(), L"b");
        EXPECT_EQ(doc.GetChildTagName(), L"c");
        // Moves off <b> before the change, so that a SetPos that wrongly succeeded would show in
        // the current tag name.
        doc.ResetPos();
        doc.FindElem(L"r");
        doc.IntoElem();
        doc.FindElem(L"a");
        const unsigned long before = doc.Revision();
        c.apply(doc);
        EXPECT_NE(doc.Revision(), before);
        // Read after the change because the change moves the position itself: an added element
        // becomes current, and removing <a>, the first element, leaves none.
        const std::wstring current = doc.GetTagName();
        EXPECT_FALSE(doc.SetPos(atB));
        // A position that was never taken from a document is refused too.
        EXPECT_FALSE(doc.SetPos(OvXmlDocument::Position()));
        EXPECT_EQ(doc.GetTagName(), current) << "a refused position leaves the position alone";
    }
}

// Loads and saves one document in each encoding without changing it. Comparing all the bytes also
// covers the mark, the byte order and the declaration.
TEST_F(XmlDocumentFile, EveryKnownEncodingReadsAndSavesToTheSameBytes)
{
    // The same content three times: as wide text, in the GBK code page and in UTF-8. A change to
    // one has to be made in the other two.
    const std::wstring body = L"<A T=\"\u6570\u636e\"><B>\u4e2d&amp;</B></A>\r\n";
    const std::string gbkBody = "<A T=\"\xca\xfd\xbe\xdd\"><B>\xd6\xd0&amp;</B></A>\r\n";
    const std::string utf8Body = "<A T=\"\xe6\x95\xb0\xe6\x8d\xae\"><B>\xe4\xb8\xad&amp;</B></A>\r\n";
    // The two lambdas build the same declaration, one as bytes and one as wide text that Utf16
    // then turns into either byte order.
    auto decl = [](const char* name) { return std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>\r\n"; };
    auto wdecl = [](const wchar_t* name) {
        return std::wstring(L"<?xml version=\"1.0\" encoding=\"") + name + L"\"?>\r\n";
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8, no declaration", utf8Body},
        {"UTF-8 declared", decl("utf-8") + utf8Body},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + decl("UTF-8") + utf8Body},
        {"UTF-16 LE with a byte-order mark", "\xFF\xFE" + Utf16(wdecl(L"UTF-16") + body, true)},
        {"UTF-16 BE with a byte-order mark", "\xFE\xFF" + Utf16(wdecl(L"UTF-16") + body, false)},
        {"UTF-16 LE without a mark", Utf16(wdecl(L"UTF-16") + body, true)},
        {"UTF-16 BE without a mark", Utf16(wdecl(L"UTF-16") + body, false)},
        {"GB2312 declared", decl("GB2312") + gbkBody},
        {"GBK declared", decl("GBK") + gbkBody},
        {"gb18030 declared in single quotes", "<?xml version='1.0' encoding='gb18030'?>\r\n" + gbkBody},
    };
    const std::wstring path = folder_ + L"doc.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path, c.bytes));
        OvXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        ASSERT_TRUE(doc.FindElem(L"A"));
        EXPECT_EQ(doc.GetAttrib(L"T"), L"\u6570\u636e");
        ASSERT_TRUE(doc.FindChildElem(L"B"));
        // The file holds "&amp;" and the reader gets "&". Save must write the reference again, or
        // the byte comparison below fails.
        EXPECT_EQ(doc.GetChildData(), L"\u4e2d&");
        // Removed first, so the bytes compared below can only come from Save and not from the file
        // written above.
        DeleteFileW(path.c_str());
        ASSERT_TRUE(doc.Save(path));
        EXPECT_EQ(testfiles::ReadBytes(path), c.bytes);
    }
}

// Checks the choice of encoding without a document. The start in each case is the offset of the
// first byte after the mark: 3 for UTF-8, 2 for UTF-16, 0 where there is no mark.
TEST(XmlFileEncoding, FoundFromMarkFormOrTheDeclarationTheFileOpensWith)
{
    const std::string gbk = "encoding=\"GBK\"";
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* name;
        std::size_t start;
    } cases[] = {
        // Byte-order marks, and UTF-16 known by its first characters.
        {"UTF-8 mark", "\xEF\xBB\xBF<?xml version=\"1.0\" " + gbk + "?><a/>", L"UTF-8 with a byte-order mark", 3},
        {"UTF-16LE mark", "\xFF\xFE<\0a\0/\0>\0", L"UTF-16LE with a byte-order mark", 2},
        {"UTF-16BE mark", "\xFE\xFF\0<\0a\0/\0>", L"UTF-16BE with a byte-order mark", 2},
        {"UTF-16LE markup", std::string("<\0a\0/\0>\0", 8), L"UTF-16LE", 0},
        {"UTF-16LE line break first", std::string("\r\0\n\0<\0a\0/\0>\0", 12), L"UTF-16LE", 0},
        {"UTF-16BE space first", std::string("\0 \0<\0a\0/\0>", 10), L"UTF-16BE", 0},
        {"UTF-16BE tab first", std::string("\0\t\0<\0a\0/\0>", 10), L"UTF-16BE", 0},
        // The declaration, as the parser reads one.
        {"declared", "<?xml version=\"1.0\" " + gbk + "?><a/>", L"code page 936", 0},
        {"upper-case XML", "<?XML " + gbk + "?><a/>", L"code page 936", 0},
        {"mixed-case xMl", "<?xMl " + gbk + "?><a/>", L"code page 936", 0},
        {"tab after xml", "<?xml\t" + gbk + "?><a/>", L"code page 936", 0},
        {"line breaks first", "\r\n\r\n<?xml " + gbk + "?><a/>", L"code page 936", 0},
        {"spaces and tabs first", " \t <?xml " + gbk + "?><a/>", L"code page 936", 0},
        {"after a comment", "<!-- a > b -->\r\n<?xml " + gbk + "?><a/>", L"code page 936", 0},
        {"after a processing instruction", "<?step n=\"?\"?><?xml " + gbk + "?><a/>", L"code page 936", 0},
        {"name in any case, blanks around '='", "<?xml Encoding = 'gb2312' ?><a/>", L"code page 936", 0},
        {"blanks inside the quotes", "<?xml encoding=\" gbk \"?><a/>", L"code page 936", 0},
        {"the first encoding counts", "<?xml encoding=\"gbk\" encoding=\"big5\"?><a/>", L"code page 936", 0},
        {"Big5", "<?xml encoding=\"big5\"?><a/>", L"code page 950", 0},
        {"windows-1252", "<?xml encoding=\"Windows-1252\"?><a/>", L"code page 1252", 0},
        // Where the file says nothing the reader knows: UTF-8.
        {"no declaration", "<a/>", L"UTF-8", 0},
        {"empty file", "", L"UTF-8", 0},
        {"declared UTF-8", "<?xml encoding=\"UTF-8\"?><a/>", L"UTF-8", 0},
        {"unknown name", "<?xml encoding=\"x-unknown\"?><a/>", L"UTF-8", 0},
        {"name not in ASCII", "<?xml encoding=\"gbk\xE2\x80\x8B\"?><a/>", L"UTF-8", 0},
        {"'encoding' inside another value", "<?xml version=\"1.0\" note=\"encoding='gbk'\"?><a/>", L"UTF-8", 0},
        {"an attribute named otherwise", "<?xml encodings=\"gbk\"?><a/>", L"UTF-8", 0},
        {"no blank after xml: a processing instruction", "<?xml?><?xmlx encoding=\"gbk\"?><a/>", L"UTF-8", 0},
        {"after the first element", "<a/><?xml " + gbk + "?>", L"UTF-8", 0},
        {"after text", "x<?xml " + gbk + "?><a/>", L"UTF-8", 0},
        {"after a doctype", "<!DOCTYPE a><?xml " + gbk + "?><a/>", L"UTF-8", 0},
        {"unclosed comment first", "<!-- <?xml " + gbk + "?>", L"UTF-8", 0},
        {"unclosed declaration", "<?xml " + gbk, L"UTF-8", 0},
        {"value without quotes", "<?xml encoding=gbk?><a/>", L"UTF-8", 0},
        {"unclosed value", "<?xml encoding=\"gbk?><a/>", L"UTF-8", 0},
        {"a NUL before the declaration", std::string("  \0<?xml ", 9) + gbk + "?>", L"UTF-8", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects 99, so OfBytes has to set the value itself, also where the answer is 0.
        std::size_t start = 99;
        EXPECT_EQ(OvXmlFileEncoding::OfBytes(c.bytes, start).Name(), c.name);
        EXPECT_EQ(start, c.start);
    }
    // Text that is already wide has no bytes to judge, so OfText goes by the declaration, and
    // gives UTF-8 where there is none.
    EXPECT_EQ(OvXmlFileEncoding::OfText(L"\r\n<?XML version='1.0' encoding='GB2312'?><a/>").Name(), L"code page 936");
    EXPECT_EQ(OvXmlFileEncoding::OfText(L"\xFEFF<?xml encoding='gbk'?><a/>").Name(), L"code page 936")
        << "the parser passes over a leading mark";
    EXPECT_EQ(OvXmlFileEncoding::OfText(L"<a/>").Name(), L"UTF-8");
    // The characters 0x0147 and 0x0142 have the low bytes 0x47 and 0x42, which are "G" and "B".
    // Cutting the name to bytes before comparing it would turn it into "GBK".
    EXPECT_EQ(OvXmlFileEncoding::OfText(L"<?xml encoding='\x0147\x0142K'?><a/>").Name(), L"UTF-8")
        << "not \"GBK\" by its low bytes";
}

TEST_F(XmlDocumentFile, SetDocSavesInTheEncodingItsDeclarationNames)
{
    const std::wstring path = folder_ + L"set.xml";
    OvXmlDocument doc;
    // No file is involved yet, so the declaration in the text is what decides how Save will write
    // it. The two Chinese characters become the four bytes CA FD BE DD.
    ASSERT_TRUE(doc.SetDoc(L"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<A T=\"\u6570\u636e\"/>\r\n"));
    EXPECT_EQ(doc.EncodingName(), L"code page 936");
    ASSERT_TRUE(doc.Save(path));
    EXPECT_EQ(testfiles::ReadBytes(path),
              "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<A T=\"\xca\xfd\xbe\xdd\"/>\r\n");
    // A second document reads the file, so nothing remembered by the first can stand in for what
    // was saved.
    OvXmlDocument again;
    ASSERT_TRUE(again.Load(path));
    ASSERT_TRUE(again.FindElem(L"A"));
    EXPECT_EQ(again.GetAttrib(L"T"), L"\u6570\u636e");
}

TEST_F(XmlDocumentFile, MarkupWhiteSpaceAndReferencesSurviveSaveAsWritten)
{
    // The first case collects what a rewrite could easily alter: a doctype with an entity, a
    // processing instruction, both kinds of quote, a number reference, CDATA and bare "\n" line
    // ends.
    const std::string cases[] = {
        "<?xml version=\"1.0\" standalone='yes'?>\n<!DOCTYPE ALL [<!ENTITY x \"y\">]>\n<?installer step=\"3\"?>\n"
        "<ALL a='say \"hi\"' b=\"&#x4e2d;&amp;amp;\">\n  <![CDATA[a<b&c]]><!-- note -->\n  <E>&#65;&lt;</E>\t\n</ALL>\n",
        "<ALL>\r\n\t<E/>\r\n</ALL>\r\n<!-- after -->\r\n",
        // Empty elements keep the form they were written in.
        "<ALL><E></E><F/><G a=\"1\"></G><H b='2'/><I>\r\n</I></ALL>\r\n",
    };
    const std::wstring path = folder_ + L"markup.xml";
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(testfiles::WriteBytes(path, bytes));
        OvXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        DeleteFileW(path.c_str());
        ASSERT_TRUE(doc.Save(path));
        EXPECT_EQ(testfiles::ReadBytes(path), bytes);
    }
    OvXmlDocument doc;
    // The first case again as text, now to check the values behind the markup that was kept.
    ASSERT_TRUE(doc.SetDoc(FromUtf8(cases[0])));
    ASSERT_TRUE(doc.FindElem(L"ALL"));
    EXPECT_EQ(doc.GetAttrib(L"a"), L"say \"hi\"");
    // The references are undone by one level: &#x4e2d; becomes the character, and "&amp;amp;"
    // becomes "&amp;", not "&".
    EXPECT_EQ(doc.GetAttrib(L"b"), L"\u4e2d&amp;");
    // CDATA and the comment come before <E> in <ALL>, but neither counts as an element.
    ASSERT_TRUE(doc.FindChildElem(L"E"));
    EXPECT_EQ(doc.GetChildData(), L"A<");
}

TEST_F(XmlDocumentFile, TextTheEncodingCannotCarryIsNotSaved)
{
    const std::string gbk = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<A/>\r\n";
    const std::string utf8 = "<?xml version=\"1.0\"?>\r\n<A/>\r\n";
    // Characters are counted from 1, in 16-bit units. With the GB2312 declaration 39 characters, a
    // line break of 2 and <A T=" of 6 come first, 47 in all, so the value starts at 48; without an
    // encoding named it is 21 + 2 + 6 = 29, so 30. In the last case the pair takes 30 and 31, and
    // the lone surrogate is at 32.
    const struct {
        const char* what;
        std::string original;
        std::wstring value; // set as attribute T of A, whose value starts at character 48 (GB2312) or 30
        std::wstring failure;
    } cases[] = {
        {"a Thai letter in GB2312", gbk, L"\u0e01", L"U+0E01 (character 48) has no form in code page 936"},
        {"beyond 16 bits in GB2312, after Chinese", gbk, L"\u4e2d\xd83d\xde00",
         L"U+1F600 (character 49) has no form in code page 936"},
        {"a lone surrogate in UTF-8 after a pair", utf8, L"\xd83d\xde00\xdc00",
         L"U+DC00 (character 32) has no form in UTF-8"},
    };
    const std::wstring path = folder_ + L"unencodable.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path, c.original));
        OvXmlDocument doc;
        ASSERT_TRUE(doc.Load(path));
        doc.FindElem(L"A");
        // The document takes any value here; whether its encoding can carry it shows when it is
        // saved.
        doc.SetAttrib(L"T", c.value);
        std::wstring failure;
        EXPECT_FALSE(doc.Save(path, &failure));
        EXPECT_EQ(failure, c.failure);
        // The refusal has to come before the old file is touched, so that a failed save does not
        // cost the existing record.
        EXPECT_EQ(testfiles::ReadBytes(path), c.original);
    }
}

TEST_F(XmlDocumentFile, BadFilesNeverCrashAndKeepWhatParsed)
{
    // A parser that calls itself for each level would use up its stack on 100000 open elements, so
    // such a file has to be refused before that.
    std::string deep = "<ALL>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The "/>" stands inside a quoted value and closes nothing. A depth count that ignored quotes
    // would take each of these for an empty element and never see the nesting.
    std::string deepQuoted = "<ALL>";
    for (int i = 0; i < 100000; ++i)
        deepQuoted += "<a x=\"/>\">";
    // Not a doctype (no blank after the word): the parser skips only to the '>'.
    std::string deepAfterFakeDoctype = "<!DOCTYPEx[><ALL>";
    for (int i = 0; i < 100000; ++i)
        deepAfterFakeDoctype += "<a>";
    // A declaration's quoted value may hold "?>": the declaration ends at the later
    // one, so everything between them is markup after all.
    std::string deepInDeclaration = "<?XML version=\"?><x '\"?>";
    for (int i = 0; i < 100000; ++i)
        deepInDeclaration += "<a>";
    // Closes the quote opened after <x. A check that ended the declaration at the first "?>" would
    // read all the <a> tags as one quoted value of <x> and count no depth.
    deepInDeclaration += "'>";
    // The parser takes quote characters into element and attribute names.
    auto deepBehind = [](const std::string& opening, const std::string& closing) {
        std::string text = opening;
        for (int i = 0; i < 100000; ++i)
            text += "<a>";
        return text + closing;
    };
    // Well-formed nesting of an exact depth, used on both sides of the limit: 256 levels load and
    // 257 do not.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>";
        for (int i = 0; i < levels; ++i)
            text += "</a>";
        return text;
    };
    // The strings that hold a NUL are built with their length, 14 and 11 bytes, since a plain
    // literal would end at the first NUL. The 11 bytes are a mark of 2, four characters of 2 and
    // one byte left over.
    const struct {
        const char* what;
        std::string bytes;
        bool parsed;
        const wchar_t* firstElement;
    } cases[] = {
        {"truncated inside an element", "<?xml version=\"1.0\"?>\r\n<ALL><Entry GUID=\"g\"><FileCopy>C:\\a", false,
         L""},
        {"truncated inside the declaration", "<?xml vers", false, L""},
        {"closing tag of another element", "<ALL><Entry></ALL></Entry>", false, L""},
        {"empty file", "", false, L""},
        {"nesting far beyond any record", deep, false, L""},
        {"nesting hidden in quoted attributes", deepQuoted, false, L""},
        {"nesting after a false doctype", deepAfterFakeDoctype, false, L""},
        {"nesting behind a declaration value holding \"?>\"", deepInDeclaration, false, L""},
        {"nesting behind a quote in an element name", deepBehind("<x\">", "\">"), false, L""},
        {"nesting behind a quote in an attribute name", deepBehind("<x q\"='v'>", "\"/>"), false, L""},
        {"nesting behind a quote in a declaration's attribute name", deepBehind("<?xml v\"='1'?><r>", "\"?>"), false,
         L""},
        {"256 levels, the most a record may nest", nested(256), true, L"a"},
        {"257 levels", nested(257), false, L""},
        {"unknown encoding name, read as UTF-8",
         "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>\r\n<ALL T=\"\xc3\xa9\"/>\r\n", true, L"ALL"},
        {"NUL after the document ends it", std::string("<ALL/>\r\n\0<junk", 14), true, L"ALL"},
        {"invalid UTF-8 inside text", "<ALL T=\"\xff\xfe\x80\"/>", true, L"ALL"},
        {"odd byte count in UTF-16", std::string("\xFF\xFE<\0A\0/\0>\0\n", 11), true, L"A"},
    };
    const std::wstring path = folder_ + L"bad.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path, c.bytes));
        OvXmlDocument doc;
        EXPECT_EQ(doc.Load(path), c.parsed);
        // Called whatever Load returned: after a refused file there must be no element to find, so
        // the tag name is empty.
        doc.FindElem();
        EXPECT_EQ(doc.GetTagName(), c.firstElement);
    }
}

// Nothing is compared here. The test passes if loading, walking and saving come to an end without
// a crash, whatever the bytes were.
TEST_F(XmlDocumentFile, RandomBytesNeverCrash)
{
    const std::wstring path = folder_ + L"random.xml";
    const std::string prefixes[] = {"", "<?xml version=\"1.0\" encoding=\"GB2312\"?><ALL>", "\xFF\xFE", "<ALL><Entry "};
    // The generator gives the same numbers for the same seed, so the seed in the trace is enough
    // to repeat a failure. Forty seeds give each of the four prefixes ten turns.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::string bytes = prefixes[seed % 4];
        const size_t size = random() % 4096;
        for (size_t i = 0; i < size; ++i) {
            // Mostly markup characters, so the parser gets some way in.
            const char markup[] = "<>/=\"'&;!?-[] aZ\r\n";
            // The "- 1" keeps the literal's closing NUL out of the choice. A NUL can still come
            // from the other branch, which takes any byte value.
            bytes += (random() % 2) ? markup[random() % (sizeof markup - 1)] : static_cast<char>(random() % 256);
        }
        SCOPED_TRACE(seed);
        ASSERT_TRUE(testfiles::WriteBytes(path, bytes));
        OvXmlDocument doc;
        // The result is ignored on purpose: both a loaded and a refused document must stand the
        // calls that follow.
        doc.Load(path);
        // FindElem moves forward along the top level and fails at its end, which ends the loop;
        // the inner loop does the same for the children.
        while (doc.FindElem()) {
            doc.GetAttrib(L"GUID");
            while (doc.FindChildElem())
                doc.GetChildData();
        }
        // May fail as well, for instance where the text has no form in its encoding, so this
        // result is not checked either.
        doc.Save(folder_ + L"copy.xml");
    }
}
