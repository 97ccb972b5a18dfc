// The main window's check tree on a model of made-up nodes: items for visible
// nodes, check states propagated down and up, select-all, and the nodes' selection
// kept in step.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CTreeViewUI.h"
#include "IUninstallModel.h"
#include "IUninstallNode.h"
#include "OvUninstallCheckTree.h"
#include "OvUninstallNodeUI.h"
#include "TNotifyUI.h"

namespace {

// A node with a fixed key, visibility and parent; only its selection changes during a test. The
// links to parent and children are plain pointers, as the Model below owns all nodes.
class Node : public IUninstallNode {
public:
    Node(std::wstring key, bool visible, Node* parent) : key_(std::move(key)), visible_(visible), parent_(parent)
    {
        // The node enters itself in its parent's list, so children keep the order in which they
        // were added.
        if (parent)
            parent->children_.push_back(this);
    }
    std::wstring GetName() const override { return L"name of " + key_; }
    std::wstring GetKey() const override { return key_; }
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    bool IsVisible() const override { return visible_; }
    bool IsRetained() const override { return false; }
    bool GetFlagBit2() const override { return false; }
    IUninstallNode* GetParent() const override { return parent_; }
    int GetChildCount() const override { return static_cast<int>(children_.size()); }
    IUninstallNode* GetChild(int index) const override
    {
        return index >= 0 && index < GetChildCount() ? children_[index] : nullptr;
    }

private:
    std::wstring key_;
    bool visible_;
    // Nodes start selected, so a tree built without further changes is checked throughout.
    bool selected_ = true;
    Node* parent_;
    std::vector<Node*> children_;
};

// Nodes in list order, parents before children, as the model keeps them.
class Model : public IUninstallModel {
public:
    // The parent must have been added earlier, since at() throws for an unknown key. An empty
    // parent key makes a top-level node.
    Node* AddNode(const std::wstring& key, const std::wstring& parent = L"", bool visible = true)
    {
        // Each node is allocated on its own, so the pointers in byKey_ and in the nodes stay valid
        // when the vector grows.
        nodes_.emplace_back(new Node(key, visible, parent.empty() ? nullptr : byKey_.at(parent)));
        byKey_[key] = nodes_.back().get();
        return nodes_.back().get();
    }
    Node* operator[](const std::wstring& key) { return byKey_.at(key); }
    // Counts the calls of Load, so that a test can tell how often building the tree loads the
    // model.
    int loads = 0;

    void RunUninstall() override {}
    void Load() override { ++loads; }
    std::wstring GetDisplayName() override { return L"Product"; }
    int GetNodeCount() const override { return static_cast<int>(nodes_.size()); }
    IUninstallNode* GetNode(int index) const override
    {
        return index >= 0 && index < GetNodeCount() ? nodes_[index].get() : nullptr;
    }
    void SetUIController(IUIController*) override {}
    void FinishAndRemoveSelf() override {}
    bool ConfirmUninstall() override { return false; }
    std::wstring GetResourceArchiveName() const override { return L"OvInstallRes.zip"; }
    std::vector<std::wstring> GetPictures() const override { return {}; }
    void SetRemoveAll(bool) override {}
    std::wstring GetProgramLeftForRestart() const override { return std::wstring(); }

private:
    std::vector<std::unique_ptr<Node>> nodes_;
    std::map<std::wstring, Node*> byKey_;
};

// Build needs a delegate to attach to the items; this one does nothing with the notifications.
class Handler {
public:
    bool OnNotify(void*) { return true; }
};

const int C = OvUninstallNodeUI::kChecked, U = OvUninstallNodeUI::kUnchecked, H = OvUninstallNodeUI::kHalfChecked;

// Product > Core, Tools > (Editor, Viewer), and Help.
class CheckTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        model_.AddNode(L"Product");
        model_.AddNode(L"Core", L"Product");
        model_.AddNode(L"Tools", L"Product");
        model_.AddNode(L"Editor", L"Tools");
        model_.AddNode(L"Viewer", L"Tools");
        model_.AddNode(L"Help");
    }
    // Kept apart from SetUp so that a test can add nodes or change selections before the tree
    // reads the model.
    void Build()
    {
        view_ = new CTreeViewUI;
        // owner_ deletes the view, and view_ is only a shortcut to it. Members are destroyed in
        // reverse order, so tree_ goes before the view, and the view before the handler and the
        // model.
        owner_.reset(view_);
        tree_.Build(model_, view_, MakeDelegate(&handler_, &Handler::OnNotify));
    }
    // Returns null when the node has no item, as for a hidden one.
    OvUninstallNodeUI* Item(const std::wstring& key)
    {
        for (OvUninstallNodeUI* item : tree_.Items())
            if (item->GetNode()->GetKey() == key)
                return item;
        return nullptr;
    }
    // "key:state" of every item, and whether each node's selection matches its state.
    void ExpectStates(const std::map<std::wstring, int>& expected, const char* step)
    {
        // Only the listed keys are checked, so a step may leave out items it does not care about.
        for (const auto& e : expected) {
            OvUninstallNodeUI* item = Item(e.first);
            // A failed ASSERT leaves only this helper; the calling test goes on with its next
            // line.
            ASSERT_NE(item, nullptr) << step;
            EXPECT_EQ(item->GetCheckState(), e.second) << step << ": " << std::string(e.first.begin(), e.first.end());
            // A half-checked item counts as selected: its node is deselected only when the item is
            // fully unchecked.
            EXPECT_EQ(model_[e.first]->IsSelected(), e.second != U)
                << step << ": selection of " << std::string(e.first.begin(), e.first.end());
        }
    }

    Model model_;
    Handler handler_;
    CTreeViewUI* view_ = nullptr;
    std::unique_ptr<CTreeViewUI> owner_;
    OvUninstallCheckTree tree_;
};

TEST_F(CheckTree, ItemsForVisibleNodesUnderTheirParents)
{
    model_.AddNode(L"Hidden", L"", false);
    model_.AddNode(L"Orphan", L"Hidden");
    Build();
    EXPECT_EQ(model_.loads, 1);
    // The six nodes of SetUp and Orphan make seven; Hidden is the eighth node and gets no item.
    ASSERT_EQ(tree_.Items().size(), 7u) << "no item for the hidden node";
    EXPECT_EQ(Item(L"Hidden"), nullptr);
    EXPECT_EQ(Item(L"Orphan")->GetParentNode(), nullptr) << "a hidden parent's child is top-level";
    EXPECT_EQ(Item(L"Editor")->GetParentNode(), Item(L"Tools"));
    EXPECT_EQ(Item(L"Tools")->GetParentNode(), Item(L"Product"));
    EXPECT_EQ(Item(L"Help")->GetParentNode(), nullptr);
    EXPECT_EQ(view_->GetCount(), 7) << "the view holds every level";
    EXPECT_EQ(Item(L"Editor")->GetItemText(), L"name of Editor");
}

TEST_F(CheckTree, ASelectionReadFromTheModelShowsInTheParents)
{
    // Changed before Build, so the state comes from the model and not from a click. Tools has one
    // checked and one unchecked child and becomes half-checked, which makes Product half-checked
    // too; Help stands apart and stays checked.
    model_[L"Viewer"]->SetSelected(false);
    Build();
    ExpectStates({{L"Product", H}, {L"Core", C}, {L"Tools", H}, {L"Editor", C}, {L"Viewer", U}, {L"Help", C}}, "built");
}

TEST_F(CheckTree, ClicksPropagateDownAndUp)
{
    Build();
    struct Step {
        const char* label;
        const wchar_t* click;
        std::map<std::wstring, int> states;
        // What AllChecked must return after the step. It covers all top-level items: with Product
        // unchecked it is false although Help is still checked.
        bool allChecked;
    } steps[] = {
        {"uncheck one of two children",
         L"Viewer",
         {{L"Product", H}, {L"Tools", H}, {L"Editor", C}, {L"Viewer", U}, {L"Core", C}},
         false},
        {"uncheck the other", L"Editor", {{L"Product", H}, {L"Tools", U}, {L"Editor", U}, {L"Viewer", U}}, false},
        {"check it again", L"Editor", {{L"Product", H}, {L"Tools", H}, {L"Editor", C}, {L"Viewer", U}}, false},
        {"a half-checked item unchecks with its descendants",
         L"Product",
         {{L"Product", U}, {L"Core", U}, {L"Tools", U}, {L"Editor", U}, {L"Viewer", U}, {L"Help", C}},
         false},
        {"an unchecked item checks with its descendants",
         L"Product",
         {{L"Product", C}, {L"Core", C}, {L"Tools", C}, {L"Editor", C}, {L"Viewer", C}},
         true},
        {"a top-level item alone", L"Help", {{L"Help", U}, {L"Product", C}}, false},
    };
    // The steps build on each other, each starting from the states the one before it left. After
    // the second step Tools is unchecked but Core is still checked, so Product remains
    // half-checked. Reordering the steps would change the expected states.
    for (const Step& s : steps) {
        tree_.Click(Item(s.click));
        ExpectStates(s.states, s.label);
        EXPECT_EQ(tree_.AllChecked(), s.allChecked) << s.label;
    }
}

TEST_F(CheckTree, SelectAllFollowsTheBoxStateBeforeTheClick)
{
    Build();
    // Leaves the tree mixed, so that select-all has to change some items and keep others.
    tree_.Click(Item(L"Viewer"));
    // The argument is the box's state before the click, so false means that everything is to be
    // checked.
    tree_.SelectAll(false);
    ExpectStates({{L"Product", C}, {L"Core", C}, {L"Tools", C}, {L"Editor", C}, {L"Viewer", C}, {L"Help", C}},
                 "box was unchecked");
    EXPECT_TRUE(tree_.AllChecked());
    // The box was checked, so the same click now unchecks everything.
    tree_.SelectAll(true);
    ExpectStates({{L"Product", U}, {L"Core", U}, {L"Tools", U}, {L"Editor", U}, {L"Viewer", U}, {L"Help", U}},
                 "box was checked");
}

TEST_F(CheckTree, TheCheckBoxShowsTheStateThroughOnePicture)
{
    struct Case {
        int state;
        const wchar_t* image;
    } cases[] = {{C, L"blue_checked.png"}, {U, L"blue_unchecked.png"}, {H, L"blue_halfChecked.png"}};
    // The whole attribute text is compared, spaces included, and both image attributes must name
    // the same file. No tree is needed, as CheckBoxAttributes is static.
    for (const Case& c : cases) {
        const std::wstring file = std::wstring(L"file='") + c.image + L"'";
        EXPECT_EQ(OvUninstallNodeUI::CheckBoxAttributes(c.state),
                  L"padding=\"2,1,5,0\" width=\"15\" height=\"15\" normalimage=\"" + file + L"\" selectedimage=\""
                      + file + L"\" ");
    }
}

TEST_F(CheckTree, ANotificationFindsItsItemThroughTheRow)
{
    Build();
    OvUninstallNodeUI* item = Item(L"Tools");
    TNotifyUI message;
    message.sType = L"click";
    // The sender is the check box inside the row, not the item itself, as in the notifications the
    // main window handles in OnNodeClick.
    message.pSender = item->GetCheckBox();
    EXPECT_EQ(OvUninstallCheckTree::ItemOfCheckBox(&message), item);
    // A message without a sender and a missing message must both give null, which OnNodeClick
    // takes as a click to ignore.
    message.pSender = nullptr;
    EXPECT_EQ(OvUninstallCheckTree::ItemOfCheckBox(&message), nullptr);
    EXPECT_EQ(OvUninstallCheckTree::ItemOfCheckBox(nullptr), nullptr);
}

TEST_F(CheckTree, WithoutATreeViewNothingIsKeptAndNothingLeaks)
{
    // Calls the tree's Build directly, not the fixture's, which would create a view.
    tree_.Build(model_, nullptr, MakeDelegate(&handler_, &Handler::OnNotify));
    EXPECT_TRUE(tree_.Items().empty());
    // Has no expectation of its own: with no items the call simply has to return.
    tree_.SelectAll(true);
}

} // namespace
