// Building windows' controls from skin documents: window settings, fonts, the
// multi-language table, and the rules whose breach is an error.
#include "SkinBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "SkinXmlParser.h"
#include "UIlib.h"

namespace {

// Cuts each unit to one char, which keeps ASCII text as it is; used for failure messages and
// nothing else.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Builds document into manager; the root, or none with error set.
CControlUI* Build(const std::string& document, CPaintManagerUI& manager, std::wstring& error)
{
    SkinXmlParser parser;
    auto root = parser.Parse(document, error);
    // The parser's message stays in error, so a test document with a syntax fault shows up as that
    // and not as a builder's error.
    if (!root)
        return nullptr;
    SkinBuilder builder(nullptr);
    // The caller answers for the raw pointer: one test gives it to AttachDialog, the others hold
    // it in a unique_ptr.
    return builder.Build(*root, manager, error);
}

class SkinBuilderTest : public ::testing::Test {
protected:
    // The language table is static, shared by the managers and outliving each of them. Without
    // this, strings of one test would be found by the next, and the result would depend on their
    // order.
    void TearDown() override { CPaintManagerUI::RemoveAllMultiLanguageString(); }
};

TEST_F(SkinBuilderTest, WindowSettingsFontsAndControls)
{
    CPaintManagerUI manager;
    std::wstring error;
    CControlUI* root = Build(
        "<Window size=\"420,210\" caption=\"0,0,0,36\" sizebox=\"4,4,4,4\" mininfo=\"300,200\">"
        "  <Font name=\"No Such Face;Tahoma\" size=\"13\"/>"
        "  <Font name=\"Tahoma\" size=\"14\" bold=\"true\" default=\"true\"/>"
        "  <VerticalLayout>"
        "    <Label name=\"LabelContent\" text=\"hello\" font=\"0\"/>"
        "    <Button name=\"ButtonOk\" normalimage=\"Ok_normal.png\"/>"
        "    <TreeView name=\"TreeViewUI\"><TreeNode name=\"n\" itemtext=\"node\"><TreeNode name=\"m\"/></TreeNode></TreeView>"
        "  </VerticalLayout>"
        "</Window>",
        manager, error);
    ASSERT_TRUE(root) << Narrow(error);
    // The lookups by name below go through the manager, so it has to be given the tree first.
    manager.AttachDialog(root);
    EXPECT_EQ(420, manager.GetInitSize().cx);
    EXPECT_EQ(36, manager.GetCaptionRect().bottom);
    EXPECT_EQ(4, manager.GetSizeBox().left);
    EXPECT_EQ(300, manager.GetMinInfo().cx);
    EXPECT_EQ(2, manager.GetFontCount());
    EXPECT_EQ(manager.GetFont(1), manager.GetFont(-1)); // the default
    // There is no font 7: an index out of range gives the default font, as -1 does. Fonts are
    // numbered in document order, so the default one is 1.
    EXPECT_EQ(manager.GetFont(1), manager.GetFont(7));
    ASSERT_TRUE(manager.FindControlAs<CLabelUI>(L"LabelContent"));
    EXPECT_EQ(L"hello", manager.FindControl(L"LabelContent")->GetText());
    EXPECT_EQ(L"Button", std::wstring(manager.FindControl(L"ButtonOk")->GetClass()));
    // Found by name, but not of the asked kind.
    EXPECT_EQ(nullptr, manager.FindControlAs<CProgressUI>(L"ButtonOk"));
    EXPECT_EQ(nullptr, manager.FindControl(L"Missing"));
    auto* view = manager.FindControlAs<CTreeViewUI>(L"TreeViewUI");
    ASSERT_TRUE(view);
    // Node "m" lies inside node "n" in the document, yet the view counts both: its items are the
    // nodes of every level, with the parent at index 0.
    EXPECT_EQ(2, view->GetCount());
    EXPECT_EQ(L"node", static_cast<CTreeNodeUI*>(view->GetItemAt(0))->GetItemText());
}

TEST_F(SkinBuilderTest, ALaterLanguageDefinitionReplacesAnEarlierOne)
{
    // Holds only if the table is empty at the start, which the fixture's TearDown sees to.
    EXPECT_EQ(nullptr, CPaintManagerUI::GetMultiLanguageString(49));
    CPaintManagerUI first, second;
    std::wstring error;
    // These roots are never attached to a manager, so the test frees them itself. Declared after
    // the managers, they are destroyed before them.
    std::unique_ptr<CControlUI> a(Build("<Window><MultiLanguage id=\"49\" value=\"first %s\"/>"
                                        "<MultiLanguage id=\"21\" value=\"twenty-one\"/><Control/></Window>",
                                        first, error));
    ASSERT_TRUE(a);
    EXPECT_EQ(std::wstring(L"first %s"), CPaintManagerUI::GetMultiLanguageString(49));
    // Defines 49 twice, so the last definition has to win within one document as well as over the
    // document built before, and although another manager is used.
    std::unique_ptr<CControlUI> b(Build("<Window><MultiLanguage id=\"49\" value=\"second %s\"/>"
                                        "<MultiLanguage id=\"49\" value=\"third %s\"/><Control/></Window>",
                                        second, error));
    ASSERT_TRUE(b);
    EXPECT_EQ(std::wstring(L"third %s"), CPaintManagerUI::GetMultiLanguageString(49));
    // The second document doesn't mention 21: building it adds to the table and replaces single
    // ids, but doesn't start the table afresh.
    EXPECT_EQ(std::wstring(L"twenty-one"), CPaintManagerUI::GetMultiLanguageString(21));
    CPaintManagerUI::RemoveAllMultiLanguageString();
    EXPECT_EQ(nullptr, CPaintManagerUI::GetMultiLanguageString(21));
}

TEST_F(SkinBuilderTest, BrokenRulesAreErrors)
{
    struct Case {
        const char* label;
        const char* document;
    };
    // Each document is well-formed XML, so the parser lets it through and the error has to come
    // from the builder. The language, font and size cases include a valid Control, so the rule
    // that a window needs one can't be what fails them.
    const Case cases[] = {
        {"root is not Window", "<VerticalLayout/>"},
        {"no control", "<Window><Font name=\"Tahoma\" size=\"12\"/></Window>"},
        {"two roots", "<Window><Control/><Control/></Window>"},
        {"unknown control", "<Window><VerticalLayout><Gadget/></VerticalLayout></Window>"},
        {"children in a label", "<Window><Label><Control/></Label></Window>"},
        {"language id not a number", "<Window><MultiLanguage id=\"x\" value=\"v\"/><Control/></Window>"},
        {"language without value", "<Window><MultiLanguage id=\"5\"/><Control/></Window>"},
        {"font without name", "<Window><Font size=\"12\"/><Control/></Window>"},
        {"unreadable size", "<Window size=\"big\"><Control/></Window>"},
        {"a plain control in a tree view", "<Window><TreeView><Label/></TreeView></Window>"},
    };
    for (const Case& c : cases) {
        CPaintManagerUI manager;
        // New for each case, so a message left by the case before can't pass for this one's.
        std::wstring error;
        // Should a broken document build after all, the unique_ptr frees its controls while the
        // expectation reports the failure.
        std::unique_ptr<CControlUI> root(Build(c.document, manager, error));
        EXPECT_FALSE(root) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

} // namespace
