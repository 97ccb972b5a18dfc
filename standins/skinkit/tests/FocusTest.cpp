// Keyboard focus without a window: the tab stops' order, and the keys of a tree view
// that has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFocusChain.h"
#include "UIlib.h"

namespace {

CControlUI* Named(CControlUI* control, const wchar_t* name)
{
    control->SetName(name);
    return control;
}

std::wstring Names(const std::vector<CControlUI*>& controls)
{
    std::wstring names;
    for (CControlUI* control : controls)
        names += (names.empty() ? L"" : L" ") + control->GetName();
    return names;
}

TEST(Focus, TabStopsInDocumentOrderPassingOverWhatCannotTakeIt)
{
    CPaintManagerUI manager;
    auto* root = new CVerticalLayoutUI();
    auto* caption = new CHorizontalLayoutUI();
    caption->Add(Named(new CCaptionUI(), L"title"));
    CControlUI* close = Named(new CButtonUI(), L"close");
    close->SetTabStop(false); // a caption button: the system's close does it
    caption->Add(close);
    root->Add(caption);
    auto* tree = new CTreeViewUI();
    tree->SetName(L"tree");
    root->Add(tree);
    auto* row = new CHorizontalLayoutUI();
    row->Add(Named(new CCheckBoxUI(), L"all"));
    row->Add(Named(new CLabelUI(), L"label"));
    CControlUI* hidden = Named(new CButtonUI(), L"hidden");
    hidden->SetVisible(false);
    row->Add(hidden);
    CControlUI* disabled = Named(new CButtonUI(), L"disabled");
    disabled->SetEnabled(false);
    row->Add(disabled);
    row->Add(Named(new CButtonUI(), L"ok"));
    auto* hiddenBox = new CHorizontalLayoutUI();
    hiddenBox->Add(Named(new CButtonUI(), L"inside-hidden"));
    hiddenBox->SetVisible(false);
    row->Add(hiddenBox);
    row->Add(Named(new CButtonUI(), L"cancel"));
    root->Add(row);
    manager.AttachDialog(root);
    // The tree's nodes are not stops of their own: the arrow keys reach them.
    auto* node = new CTreeNodeUI();
    node->SetItemText(L"node");
    tree->Add(node);

    EXPECT_EQ(L"tree all ok cancel", Names(SkinFocusChain::TabStops(root)));
    struct Case {
        CControlUI* from;
        bool forward;
        const wchar_t* to;
    } cases[] = {
        {nullptr, true, L"tree"},
        {nullptr, false, L"cancel"},
        {tree, true, L"all"},
        {tree, false, L"cancel"},
        {manager.FindControl(L"cancel"), true, L"tree"},
        {close, true, L"tree"}, // not a stop: as from nowhere
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.to, SkinFocusChain::Next(root, c.from, c.forward)->GetName())
            << (c.from ? c.from->GetName() : L"(none)") << (c.forward ? L" Tab" : L" Shift+Tab");
    // What takes the focus: a stop; a click inside a node gives it to the tree.
    EXPECT_EQ(tree, SkinFocusChain::StopHolding(node->GetCheckBox()));
    manager.SetFocus(hidden);
    EXPECT_EQ(nullptr, manager.GetFocus());
    manager.MoveFocus(true);
    EXPECT_EQ(tree, manager.GetFocus());
    EXPECT_EQ(node, tree->GetCurrentNode()) << "the first node is current once the tree has the focus";
}

// a (b (c), d), e; every node's check box click is counted.
class KeyTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        view_ = new CTreeViewUI();
        manager_.AttachDialog(view_);
        for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"}) {
            auto* node = new CTreeNodeUI();
            node->SetItemText(name);
            node->GetCheckBox()->OnNotify += MakeDelegate(this, &KeyTree::OnCheck);
            nodes_.push_back(node);
        }
        nodes_[1]->Add(nodes_[2]);
        nodes_[0]->Add(nodes_[1]);
        nodes_[0]->Add(nodes_[3]);
        view_->Add(nodes_[0]);
        view_->Add(nodes_[4]);
        view_->SetPos({0, 0, 300, 400});
        manager_.SetFocus(view_);
    }
    bool OnCheck(void* param)
    {
        auto* msg = static_cast<TNotifyUI*>(param);
        if (msg->sType == L"click")
            clicked_ += static_cast<CTreeNodeUI*>(msg->pSender->GetParent()->GetParent())->GetItemText();
        return true;
    }
    std::wstring Current() const { return view_->GetCurrentNode() ? view_->GetCurrentNode()->GetItemText() : L""; }
    std::wstring Press(std::initializer_list<UINT> keys)
    {
        for (UINT key : keys)
            view_->DoKey(key);
        return Current();
    }

    CPaintManagerUI manager_;
    CTreeViewUI* view_ = nullptr;
    std::vector<CTreeNodeUI*> nodes_;
    std::wstring clicked_;
};

TEST_F(KeyTree, ArrowsMoveThroughTheShownNodes)
{
    EXPECT_EQ(L"a", Current());
    EXPECT_EQ(L"b", Press({VK_DOWN}));
    EXPECT_EQ(L"e", Press({VK_DOWN, VK_DOWN, VK_DOWN}));
    EXPECT_EQ(L"e", Press({VK_DOWN})) << "stays at the last";
    EXPECT_EQ(L"d", Press({VK_UP}));
    EXPECT_EQ(L"a", Press({VK_HOME}));
    EXPECT_EQ(L"a", Press({VK_UP})) << "stays at the first";
    EXPECT_EQ(L"e", Press({VK_END}));
}

TEST_F(KeyTree, LeftCollapsesOrGoesUpRightExpandsOrGoesDown)
{
    Press({VK_DOWN, VK_DOWN}); // c
    EXPECT_EQ(L"b", Press({VK_LEFT})) << "a leaf: to its parent";
    EXPECT_EQ(L"b", Press({VK_LEFT})) << "expanded: collapses";
    EXPECT_FALSE(nodes_[1]->IsExpanded());
    EXPECT_EQ(L"d", Press({VK_DOWN})) << "c is hidden now";
    EXPECT_EQ(L"b", Press({VK_UP, VK_RIGHT})) << "collapsed: expands";
    EXPECT_TRUE(nodes_[1]->IsExpanded());
    EXPECT_EQ(L"c", Press({VK_RIGHT})) << "expanded: to the first child";
    EXPECT_EQ(L"c", Press({VK_RIGHT})) << "a leaf: nothing";
    // Collapsed above the current node: the keys go on from the node still shown.
    nodes_[0]->GetFolderButton()->Activate();
    EXPECT_FALSE(nodes_[0]->IsExpanded());
    EXPECT_EQ(L"e", Press({VK_DOWN}));
}

TEST_F(KeyTree, SpaceClicksTheCurrentNodesCheckBox)
{
    Press({VK_SPACE, VK_DOWN, VK_DOWN, VK_SPACE});
    EXPECT_EQ(L"ac", clicked_);
    EXPECT_TRUE(nodes_[0]->GetCheckBox()->GetCheck());
    EXPECT_FALSE(view_->DoKey('A')) << "other keys are not the tree's";
}

} // namespace
