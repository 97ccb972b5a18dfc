// The skin document reader: what it keeps of well-formed documents, and a clear error
// with a line number for everything else, deep nesting included.
#include "SkinXmlParser.h"

#include <gtest/gtest.h>

#include <string>

#include "AllocationWatch.h"

namespace {

TEST(SkinXmlParser, KeepsElementsAttributesAndEntities)
{
    // One document with everything the reader has to step over: the UTF-8 mark, the declaration, a
    // comment, loose text and a CDATA section, with both kinds of quotes around values.
    const std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- a comment -->\n"
        "<Window size='10,20'>\n"
        "  <MultiLanguage id=\"49\" value=\"&lt;%s&gt; &amp; &quot;x&quot; &apos;y&apos; &#65;&#x4E2D;&#x1F600;\"/>\n"
        "  text between <![CDATA[ <not an element> ]]>\n"
        "  <VerticalLayout><Label text=\"\xE4\xB8\xAD\xE6\x96\x87\"/></VerticalLayout>\n"
        "</Window>\n";
    SkinXmlParser parser;
    std::wstring error;
    auto root = parser.Parse(document, error);
    ASSERT_TRUE(root) << std::string(error.begin(), error.end());
    EXPECT_EQ(L"Window", root->name);
    ASSERT_TRUE(root->Attribute(L"size"));
    EXPECT_EQ(L"10,20", *root->Attribute(L"size"));
    // Only MultiLanguage and VerticalLayout count as children. Text and CDATA leave none, and the
    // "<not an element>" inside CDATA must not be read as a tag.
    ASSERT_EQ(2u, root->children.size());
    // U+1F600 doesn't fit one UTF-16 unit. Less 0x10000 it is 0xF600; the upper ten bits, 0x3D,
    // give 0xD83D and the lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(std::wstring(L"<%s> & \"x\" 'y' A\x4E2D\xD83D\xDE00"), *root->children[0]->Attribute(L"value"));
    ASSERT_EQ(1u, root->children[1]->children.size());
    EXPECT_EQ(std::wstring(L"\x4E2D\x6587"), *root->children[1]->children[0]->Attribute(L"text"));
}

TEST(SkinXmlParser, ReadsUtf16WithItsMark)
{
    const std::wstring text = L"<Window a=\"\x4E2D\"/>";
    std::string bytes = "\xFF\xFE";
    // On Windows wchar_t is a two-byte unit with the low byte first, which is just what the mark
    // FF FE announces, so the text's memory can be appended as it is.
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    SkinXmlParser parser;
    std::wstring error;
    auto root = parser.Parse(bytes, error);
    ASSERT_TRUE(root);
    EXPECT_EQ(std::wstring(L"\x4E2D"), *root->Attribute(L"a"));
}

TEST(SkinXmlParser, MalformedDocumentsAreErrors)
{
    struct Case {
        const char* label;
        // Made from a literal, a string ends at the first zero byte, so the odd UTF-16 case is the
        // mark and one single byte: half a unit.
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"only a declaration", "<?xml version=\"1.0\"?>"},
        {"text only", "hello"},
        {"unclosed root", "<Window>"},
        {"mismatched end tag", "<Window><Label></Window></Label>"},
        {"unquoted value", "<Window size=10/>"},
        {"attribute twice", "<Window a=\"1\" a=\"2\"/>"},
        {"no space between attributes", "<Window a=\"1\"b=\"2\"/>"},
        {"unterminated value", "<Window a=\"1/>"},
        {"'<' in a value", "<Window a=\"<\"/>"},
        {"unknown entity", "<Window a=\"&nbsp;\"/>"},
        {"character reference to nothing", "<Window a=\"&#0;\"/>"},
        {"surrogate reference", "<Window a=\"&#xD800;\"/>"},
        {"reference without ';'", "<Window a=\"&amp\"/>"},
        {"second root", "<Window/><Window/>"},
        {"unterminated comment", "<Window><!-- </Window>"},
        {"invalid UTF-8", "<Window a=\"\xC3\x28\"/>"},
        {"truncated", "<Window><VerticalLayout><Label text=\"a\"/></Vertical"},
        {"odd UTF-16", "\xFF\xFE<\0W"},
    };
    for (const Case& c : cases) {
        SkinXmlParser parser;
        std::wstring error;
        EXPECT_FALSE(parser.Parse(c.text, error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

TEST(SkinXmlParser, DeepNestingIsAnErrorNotAStackOverflow)
{
    const int limit = SkinXmlParser::kMaxDepth;
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    SkinXmlParser parser;
    std::wstring error;
    EXPECT_TRUE(parser.Parse(nested(limit), error));
    // The limit itself still reads and one level more doesn't, which pins the bound exactly. The
    // 100,000 levels after it show that the reader stops at the bound instead of following the
    // document down.
    EXPECT_FALSE(parser.Parse(nested(limit + 1), error));
    EXPECT_FALSE(parser.Parse(nested(100000), error));
    EXPECT_NE(std::wstring::npos, error.find(L"line 1"));
}

TEST(SkinXmlParser, ErrorsNameTheLine)
{
    SkinXmlParser parser;
    std::wstring error;
    EXPECT_FALSE(parser.Parse("<Window>\n\n  <Label text=oops/>\n</Window>", error));
    EXPECT_NE(std::wstring::npos, error.find(L"line 3")) << std::string(error.begin(), error.end());
}

// Gives distinct names, so a count alone never makes a duplicate: three make a0="0" a1="1" a2="2".
// The text in last comes after them and needs its own leading space.
std::string WithAttributes(size_t count, const std::string& last = std::string())
{
    std::string text = "<Window";
    for (size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text + last + "/>";
}

TEST(SkinXmlParser, AttributesAreBoundedAndDuplicatesFoundAmongAllOfThem)
{
    const size_t limit = SkinXmlParser::kMaxAttributes;
    struct Case {
        const char* label;
        std::string text;
        // The repeated a0 is added to limit - 1 others, so the count is exactly the limit and only
        // the duplicate can be the error. First and last are as far apart as they can be, so
        // comparing neighbours wouldn't find it.
        const wchar_t* error; // none: the document reads
    } cases[] = {
        {"as many as a skin may have", WithAttributes(limit), nullptr},
        {"one more", WithAttributes(limit + 1), L"more than"},
        {"200,000", WithAttributes(200000), L"more than"},
        {"the last one repeats the first", WithAttributes(limit - 1, " a0=\"x\""), L"a0 is given twice"},
    };
    for (const Case& c : cases) {
        SkinXmlParser parser;
        std::wstring error;
        auto root = parser.Parse(c.text, error);
        // Compares both ways: a case with an error text must give no root, and one without must
        // give a root.
        EXPECT_EQ(c.error == nullptr, root != nullptr) << c.label << ": " << std::string(error.begin(), error.end());
        if (c.error) {
            EXPECT_NE(std::wstring::npos, error.find(c.error)) << c.label;
        } else if (root) {
            EXPECT_EQ(limit, root->attributes.size()) << c.label;
        }
    }
}

TEST(SkinXmlParser, ElementsAreBounded)
{
    // The Window counts as an element, so the loop starts at 1: flat(3) is a Window with two
    // children. They lie side by side, so the depth limit plays no part.
    auto flat = [](size_t count) {
        std::string text = "<Window>";
        for (size_t i = 1; i < count; ++i)
            text += "<a/>";
        return text + "</Window>";
    };
    SkinXmlParser parser;
    std::wstring error;
    EXPECT_TRUE(parser.Parse(flat(SkinXmlParser::kMaxElements), error));
    EXPECT_FALSE(parser.Parse(flat(SkinXmlParser::kMaxElements + 1), error));
    EXPECT_NE(std::wstring::npos, error.find(L"more than")) << std::string(error.begin(), error.end());
}

TEST(SkinXmlParser, RunningOutOfMemoryIsAnErrorLikeAnyOther)
{
    // The text alone takes more than the limit once widened.
    const std::string document = "<Window text=\"" + std::string(40000, 'x') + "\"/>";
    SkinXmlParser parser;
    std::wstring error;
    bool parsed = true;
    {
        // The document is built before the watch starts and its 40,000 characters aren't charged
        // to it. Widened to two bytes each they need 80,000, well over 32,768.
        AllocationWatch watch(32768);
        // Only whether there was a root is kept, so a tree that did get built is freed inside the
        // block.
        parsed = parser.Parse(document, error) != nullptr;
    }
    EXPECT_FALSE(parsed);
    EXPECT_NE(std::wstring::npos, error.find(L"memory")) << std::string(error.begin(), error.end());
}

} // namespace
