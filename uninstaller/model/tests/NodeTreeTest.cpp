// Building the component tree from record sections: paths, flags, repeated sections
// and names that do not describe a component.
#include "FakeRecord.h"
#include "OvInstallLog.h"
#include "OvUninstallNode.h"
#include "OvUninstallNodeTree.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Mark that begins an extra field in a path value, such as the x64 suffix. It is a string of its
// own because a hex escape takes in every hex digit after it: written in one literal, the mark and
// "2.0" would be read as \x7F2 followed by ".0".
const std::wstring kDel(1, L'\x7F');

// One AddSections call on the tree under test, with the record path its nodes should report.
// Deselection happens before the next batch, which is how a case can check that later data for the
// same path leaves the tick alone.
struct Batch {
    std::wstring recordPath;
    std::vector<FakeRecord::Section> sections;
    std::vector<std::wstring> deselectAfter; // node keys unticked once the batch is in
};

// In an expected line, "A>B>|B|B>x0|100|1|R1|A>||" reads as key A>B>, name B, from section B>x0,
// visible, not retained, third flag off, selected, from record R1, under A>, with no children and
// no main program. A parent that exists only because a child's path passes through it has an empty
// section and record and the flags 100.
struct TreeCase {
    const char* name;
    std::vector<Batch> batches;
    // One line per node in list order:
    // key|name|section|<visible><retained><flagBit2>|selected|record|parent key|child keys|mainApp
    std::vector<std::wstring> expected;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each section lists its name and its key-value pairs; the value stored under the component's own
// key is its path. Node keys end with a separator, so the path A>B becomes the key A>B>. A mark at
// the very start of a path, as in the Mark section, has nothing before it to cut and stays in the
// name.
std::vector<TreeCase> Cases()
{
    // The number after x is a set of bits: 1 hides, 2 retains, 4 sets the third flag. So x6 is 4 +
    // 2 and gives 111, while x3 is 2 + 1 and gives 010. For x-3 the two's complement bits end in
    // 101, which gives 001. 99999999999 does not fit in 32 bits, so that section is skipped. Word,
    // skipped as well, still appears as a bare parent because Under's path is Word>Deep.
    return {
        {"shared prefix gives one parent with two children",
         {{L"R1", {{L"B>x0", {{L"B", L"A>B"}}}, {L"C>x0", {{L"C", L"A>C"}}}}, {}}},
         {L"A>|A||100|1|||A>B>,A>C>|", L"A>B>|B|B>x0|100|1|R1|A>||", L"A>C>|C|C>x0|100|1|R1|A>||"}},
        {"a section for the parent itself fills the parent",
         {{L"R1", {{L"B>x0", {{L"B", L"A>B"}}}, {L"A>x0", {{L"A", L"A"}, {L"MainApp", L"C:\\a.exe"}}}}, {}}},
         {L"A>|A|A>x0|100|1|R1||A>B>|C:\\a.exe", L"A>B>|B|B>x0|100|1|R1|A>||"}},
        {"a path given twice: later data wins, selection kept",
         {{L"R1", {{L"T>x0", {{L"T", L"Main>T"}, {L"MainApp", L"old.exe"}}}}, {L"Main>T>"}},
          {L"R2", {{L"T2>x3", {{L"T2", L"Main>T"}, {L"MainApp", L"new.exe"}}}}, {}}},
         {L"Main>|Main||100|1|||Main>T>|", L"Main>T>|T|T2>x3|010|0|R2|Main>||new.exe"}},
        {"path parts differing in case are different nodes",
         {{L"R1", {{L"b>x0", {{L"b", L"A>b"}}}, {L"B>x0", {{L"B", L"A>B"}}}}, {}}},
         {L"A>|A||100|1|||A>b>,A>B>|", L"A>b>|b|b>x0|100|1|R1|A>||", L"A>B>|B|B>x0|100|1|R1|A>||"}},
        {"a leading > gives a root with an empty name",
         {{L"R1", {{L"L>x0", {{L"L", L">Lead"}}}}, {}}},
         {L">|||100|1|||>Lead>|", L">Lead>|Lead|L>x0|100|1|R1|>||"}},
        {"adjacent separators are merged",
         {{L"R1", {{L"B>x0", {{L"B", L"A>>B"}}}}, {}}},
         {L"A>|A||100|1|||A>B>|", L"A>B>|B|B>x0|100|1|R1|A>||"}},
        {"the 64-bit suffix is cut from the path",
         {{L"R1", {{L"Tools>x0", {{L"Tools", L"Main>Tools" + kDel + L"x64"}}}}, {}}},
         {L"Main>|Main||100|1|||Main>Tools>|", L"Main>Tools>|Tools|Tools>x0|100|1|R1|Main>||"}},
        // Cut at the last mark, the earlier one is then an ordinary field and goes
        // with the character before it; cutting at the first would leave Tools9.
        {"of two 64-bit suffixes the last is cut",
         {{L"R1", {{L"Tools>x0", {{L"Tools", L"Main>Tools9" + kDel + L"x64" + kDel + L"x64"}}}}, {}}},
         {L"Main>|Main||100|1|||Main>Tools>|", L"Main>Tools>|Tools|Tools>x0|100|1|R1|Main>||"}},
        {"another field is cut with the character before its mark",
         {{L"R1",
           {{L"Tools>x0", {{L"Tools", L"Main>Tools>" + kDel + L"2.0"}}},
            {L"Kit>x0", {{L"Kit", L"Kit" + kDel + L"x64>" + kDel + L"z"}}},
            {L"Mark>x0", {{L"Mark", kDel + L"Mark"}}}},
           {}}},
         {L"Main>|Main||100|1|||Main>Tools>|", L"Main>Tools>|Tools|Tools>x0|100|1|R1|Main>||",
          L"Kit>|Kit|Kit>x0|100|1|R1|||", kDel + L"Mark>|" + kDel + L"Mark|Mark>x0|100|1|R1|||"}},
        {"no path value: the component key is the path",
         {{L"R1", {{L"Main>Sub>x4", {{L"MainApp", L"C:\\s.exe"}}}}, {}}},
         {L"Main>|Main||100|1|||Main>Sub>|", L"Main>Sub>|Sub|Main>Sub>x4|101|1|R1|Main>||C:\\s.exe"}},
        {"names without a component are skipped",
         {{L"R1", {{L"Plain", {{L"Plain", L"Plain"}}}, {L">x0", {}}, {L"Ok>x0", {}}}, {}}},
         {L"Ok>|Ok|Ok>x0|100|1|R1|||"}},
        {"flags 0 to 7",
         {{L"R1",
           {{L"F0>x0", {}},
            {L"F1>x1", {}},
            {L"F2>x2", {}},
            {L"F3>x3", {}},
            {L"F4>x4", {}},
            {L"F5>x5", {}},
            {L"F6>x6", {}},
            {L"F7>x7", {}}},
           {}}},
         {L"F0>|F0|F0>x0|100|1|R1|||", L"F1>|F1|F1>x1|000|1|R1|||", L"F2>|F2|F2>x2|110|1|R1|||",
          L"F3>|F3|F3>x3|010|1|R1|||", L"F4>|F4|F4>x4|101|1|R1|||", L"F5>|F5|F5>x5|001|1|R1|||",
          L"F6>|F6|F6>x6|111|1|R1|||", L"F7>|F7|F7>x7|011|1|R1|||"}},
        {"flags read like a decimal conversion",
         {{L"R1", {{L"Sp>x 6", {}}, {L"Neg>x-3", {}}, {L"Tail>x2abc", {}}}, {}}},
         {L"Sp>|Sp|Sp>x 6|111|1|R1|||", L"Neg>|Neg|Neg>x-3|001|1|R1|||", L"Tail>|Tail|Tail>x2abc|110|1|R1|||"}},
        {"unconvertible flags skip the section",
         {{L"R1",
           {{L"Word>xabc", {}},
            {L"Big>x99999999999", {}},
            {L"Empty>x", {}},
            {L"End>", {}},
            {L"Under>x5", {{L"Under", L"Word>Deep"}}},
            {L"Last>x0", {}}},
           {}}},
         {L"Word>|Word||100|1|||Word>Deep>|", L"Word>Deep>|Deep|Under>x5|001|1|R1|Word>||",
          L"Last>|Last|Last>x0|100|1|R1|||"}},
    };
}

// Field order must match the format described at TreeCase::expected. A root gives an empty parent
// field, and children are joined with commas in the order the node holds them.
std::wstring Describe(const OvUninstallNode& node)
{
    auto flag = [](bool value) { return value ? L"1" : L"0"; };
    std::wstring children;
    for (const OvUninstallNode* child : node.GetChildNodes())
        children += (children.empty() ? L"" : L",") + child->GetKey();
    return node.GetKey() + L"|" + node.GetName() + L"|" + node.GetSection() + L"|" + flag(node.IsVisible())
           + flag(node.IsRetained()) + flag(node.GetFlagBit2()) + L"|" + flag(node.IsSelected()) + L"|"
           + node.GetRecordPath() + L"|" + (node.GetParentNode() ? node.GetParentNode()->GetKey() : L"") + L"|"
           + children + L"|" + node.GetMainApp();
}

class NodeTreeTest : public ::testing::TestWithParam<TreeCase> {};

// All batches go into one tree, since several cases depend on what an earlier batch left behind.
// The complete list is compared, so an extra node or another order fails as well.
TEST_P(NodeTreeTest, BuildsTheTreeFromSections)
{
    const TreeCase& c = GetParam();
    OvUninstallNodeTree tree;
    for (const Batch& batch : c.batches) {
        // Lives only for this round of the loop. The nodes are described after it is gone, so what
        // Describe reads must not depend on the record.
        FakeRecord record(batch.sections);
        tree.AddSections(record.GetSectionNames(), &record, batch.recordPath);
        for (const std::wstring& key : batch.deselectAfter) {
            OvUninstallNode* node = nullptr;
            // Searches the list instead of calling FindOrCreate, which would create a node for a
            // mistyped key and hide the mistake.
            for (int i = 0; i < tree.GetCount(); ++i)
                if (tree.Get(i)->GetKey() == key)
                    node = tree.Get(i);
            ASSERT_NE(nullptr, node) << Narrow(key);
            node->SetSelected(false);
        }
    }

    std::vector<std::wstring> actual;
    for (int i = 0; i < tree.GetCount(); ++i)
        actual.push_back(Describe(*tree.Get(i)));
    EXPECT_EQ(c.expected, actual) << "expected:\n" << Joined(c.expected) << "actual:\n" << Joined(actual);

    // The windows attach tree items in list order: every parent must come first, and
    // the links must agree both ways.
    for (int i = 0; i < tree.GetCount(); ++i) {
        const OvUninstallNode* node = tree.Get(i);
        if (const OvUninstallNode* parent = node->GetParentNode()) {
            int parentIndex = -1;
            for (int j = 0; j < tree.GetCount(); ++j)
                if (tree.Get(j) == parent)
                    parentIndex = j;
            EXPECT_LT(parentIndex, i) << Narrow(node->GetKey());
            // GetParentNode and GetParent have to name the same node; the loop below checks the
            // link from the child's side.
            EXPECT_EQ(parent, node->GetParent());
        }
        for (int k = 0; k < node->GetChildCount(); ++k)
            EXPECT_EQ(node, node->GetChild(k)->GetParent());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeTreeTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. "flags 0 to 7" becomes
                             // flags_0_to_7, so two cases must not differ in punctuation alone.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Looking up "Main>Tools" creates Main as well, hence two nodes, with the parent at index 0.
// Repeating a lookup, or asking for the parent, returns the existing node and leaves the count at
// 2. An empty path creates nothing.
TEST(NodeTree, LookupByPath)
{
    OvUninstallNodeTree tree;
    EXPECT_EQ(nullptr, tree.FindOrCreate(L""));
    EXPECT_EQ(0, tree.GetCount());
    OvUninstallNode* tools = tree.FindOrCreate(L"Main>Tools");
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ(L"Main>Tools>", tools->GetKey());
    EXPECT_EQ(tools, tree.FindOrCreate(L"Main>Tools"));
    EXPECT_EQ(2, tree.GetCount());
    EXPECT_EQ(tree.Get(0), tree.FindOrCreate(L"Main"));
    EXPECT_EQ(2, tree.GetCount());
}

// "A>B" makes a root with a single child, so 0 is its only valid child index and 1 is the first
// one past the end. In the empty tree even index 0 is out of range.
TEST(NodeTree, BadIndexesGiveNoNode)
{
    OvUninstallNodeTree tree;
    EXPECT_EQ(nullptr, tree.Get(0));
    tree.FindOrCreate(L"A>B");
    EXPECT_EQ(nullptr, tree.Get(-1));
    EXPECT_EQ(nullptr, tree.Get(tree.GetCount()));
    const OvUninstallNode* root = tree.Get(0);
    EXPECT_EQ(nullptr, root->GetParent());
    EXPECT_EQ(nullptr, root->GetChild(-1));
    EXPECT_EQ(nullptr, root->GetChild(1));
    EXPECT_EQ(tree.Get(1), root->GetChild(0));
}

// The section name is made unique because the log is kept per day and may hold warnings from
// earlier runs, which would otherwise satisfy the search.
TEST(NodeTree, UnconvertibleFlagsLeaveAWarning)
{
    // Nothing has opened the log in this process: the warning must open it itself.
    const std::wstring section = UniqueName(L"Bad") + L">xabc";
    FakeRecord record({{section, {}}});
    OvUninstallNodeTree tree;
    tree.AddSections(record.GetSectionNames(), &record, L"R1");
    // A skipped section leaves no node behind, not even an empty one.
    EXPECT_EQ(0, tree.GetCount());
    EXPECT_EQ(DayLogPath(), OvInstallLog::Instance()->FileName());
    const std::wstring log = ReadCodePageFile(DayLogPath(), 936);
    // Including the line end in the search pins the section name as the last thing in the message.
    EXPECT_NE(std::wstring::npos,
              log.find(L"<!> Component section skipped, flags are not a number: " + section + L"\r\n"));
}

} // namespace
