// The INI record's own writer against Boost's write_ini: the same text (with CR LF
// line ends) for every tree Boost can write, and a refusal wherever Boost throws.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <boost/property_tree/ini_parser.hpp>

#include "IniRecordText.h"
#include "RecordTestKit.h"

using recordtest::Narrow;
// Keys in a wptree compare case-sensitively, so k and K in one section are not duplicates.
typedef boost::property_tree::wptree Tree;

namespace {

// Becomes one child of the root. With no entries it is a top-level key whose value is data, as
// Version=2.0; with entries it is a section, and then any data of its own makes Boost refuse the
// tree.
struct Node {
    std::wstring name;
    std::wstring data;
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    // One entry of the first entry's own, which makes the tree too deep for INI.
    bool deeper = false;
};

struct TextCase {
    const char* label;
    std::vector<Node> nodes;
    std::wstring rootData;
};

Tree Build(const TextCase& c)
{
    Tree tree(c.rootData);
    for (const Node& node : c.nodes) {
        Tree child(node.data);
        for (const auto& entry : node.entries)
            child.push_back(Tree::value_type(entry.first, Tree(entry.second)));
        // begin() may only be dereferenced when there is an entry. With k=v and l=w the extra node
        // lands under k, a third level that INI cannot express.
        if (node.deeper && !child.empty())
            child.begin()->second.push_back(Tree::value_type(L"below", Tree(L"x")));
        // push_back keeps a second child of the same name, which the duplicate cases rely on.
        tree.push_back(Tree::value_type(node.name, child));
    }
    return tree;
}

// What the record wrote before it had its own writer.
bool BoostText(const Tree& tree, std::wstring& text)
{
    text.clear();
    try {
        // Copied to text only once write_ini has returned, so a tree refused at its second
        // section, after the first was already written, leaves nothing of it behind.
        std::wostringstream stream;
        boost::property_tree::write_ini(stream, tree);
        for (wchar_t c : stream.str()) {
            if (c == L'\n')
                text += L'\r';
            // An LF inside a name or value gets its CR too, so a section name holding a line feed
            // is expected with CR LF in its middle.
            text += c;
        }
        return true;
    } catch (const boost::property_tree::ini_parser_error&) {
        text.clear();
        return false;
    }
}

// Boost puts top-level keys ahead of the sections: the third case comes out as Version=2.0,
// Empty=, [A], a=1, [B], b=2. The value of #hash is split into two literals because a 3 directly
// after \x7f would be read as another digit of the escape.
const TextCase kTextCases[] = {
    {"empty record", {}, L""},
    {"one section", {{L"Calc>A1", L"", {{L"C:\\Calc\\calc.exe", L"FileCopy3"}}}}, L""},
    {"keys before sections are written first, wherever they stand",
     {{L"A", L"", {{L"a", L"1"}}}, {L"Version", L"2.0", {}}, {L"B", L"", {{L"b", L"2"}}}, {L"Empty", L"", {}}},
     L""},
    {"odd keys and values",
     {{L"Suite.v2>A3",
       L"",
       {{L"spaced key ", L" a=b=c "},
        {L"", L"empty key"},
        {L"empty value", L""},
        {L"[not a section]", L";not a comment"},
        {L"#hash", L"x\x7fx64\x7f"
                   L"3"},
        {L"HKLM\\Software\\Calc|x", L"REG"},
        {L"C:\\\x00e9t\x00e9\\caf\x00e9.dll", L"FileCopy11"},
        {L"tab\tkey", L"line\rbreak\nvalue"}}},
      {L"", L"", {{L"k3", L"v3"}}},
      {L"with ] bracket", L"", {{L"k", L"v"}}},
      {L"line\nbreak", L"", {{L"k", L"v"}}}},
     L""},
    {"the section with the empty name and a top-level key with the empty name",
     {{L"", L"top", {}}, {L"S", L"", {{L"k", L"v"}}}},
     L""},
    {"data on the root", {{L"S", L"", {{L"k", L"v"}}}}, L"root"},
    {"duplicate sections", {{L"S", L"", {{L"k", L"v"}}}, {L"S", L"", {{L"l", L"w"}}}}, L""},
    {"duplicate top-level keys", {{L"K", L"1", {}}, {L"K", L"2", {}}}, L""},
    {"a section and a top-level key of one name", {{L"S", L"1", {}}, {L"S", L"", {{L"k", L"v"}}}}, L""},
    {"duplicate keys in a section", {{L"S", L"", {{L"k", L"1"}, {L"k", L"2"}}}}, L""},
    {"keys differing only in case", {{L"S", L"", {{L"k", L"1"}, {L"K", L"2"}}}}, L""},
    {"a section with data", {{L"S", L"data", {{L"k", L"v"}}}}, L""},
    {"an entry with entries of its own", {{L"S", L"", {{L"k", L"v"}, {L"l", L"w"}}, true}}, L""},
    {"a bad section after good ones", {{L"A", L"", {{L"a", L"1"}}}, {L"B", L"", {{L"b", L"1"}, {L"b", L"2"}}}}, L""},
};

} // namespace

TEST(IniRecordText, SameTextAsBoostsWriterAndRefusedWhereItThrows)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.label);
        const Tree tree = Build(c);
        std::wstring expected;
        const bool boostWrites = BoostText(tree, expected);
        // Starts non-empty so that the comparison below shows old text being replaced, and on a
        // refusal emptied, since expected is then empty.
        std::wstring text = L"left over";
        EXPECT_EQ(boostWrites, IniRecordText(tree, text));
        EXPECT_EQ(Narrow(expected), Narrow(text));
    }
}

TEST(IniRecordText, LargeRecordSameTextAsBoostsWriter)
{
    Tree tree;
    tree.put(L"Version", L"3.1");
    for (int section = 0; section < 200; ++section) {
        Tree entries;
        for (int entry = 0; entry < 120; ++entry) {
            const std::wstring n = std::to_wstring(section) + L"_" + std::to_wstring(entry);
            // push_back takes the name literally, while put would split it at the dot before dat.
            // Section 3, entry 7 gives C:\Product\F3_7\file3_7.dat=FileCopy3_7, so no key repeats.
            entries.push_back(Tree::value_type(L"C:\\Product\\F" + n + L"\\file" + n + L".dat", Tree(L"FileCopy" + n)));
        }
        tree.push_back(Tree::value_type(L"Component" + std::to_wstring(section) + L">A1", entries));
    }
    std::wstring expected, text;
    ASSERT_TRUE(BoostText(tree, expected));
    ASSERT_TRUE(IniRecordText(tree, text));
    // Compared as a bool, so a mismatch is reported without printing two texts of 24,000 entry
    // lines each.
    EXPECT_TRUE(expected == text);
}
