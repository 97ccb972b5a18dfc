// Controls without a window: layouts, notifications and their order, option groups,
// the progress range and the tree view's list of all levels.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "UIlib.h"

// Rectangles compared and printed in the test's messages.
inline bool operator==(const RECT& a, const RECT& b)
{
    // RECT is a plain Windows struct without a comparison of its own, and EXPECT_EQ needs one. The
    // operator stands outside the unnamed namespace because the test library finds it through the
    // namespace of its argument, which for RECT is the global one.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The test library looks for PrintTo the same way when a comparison fails. Without it a failed
// rectangle would show as raw bytes instead of {left,top,right,bottom}.
inline void PrintTo(const RECT& rc, std::ostream* out)
{
    *out << "{" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << "}";
}

namespace {

// Records every notification of one paint manager.
class Recorder : public INotifyUI {
public:
    void Notify(TNotifyUI& msg) override
    {
        seen.push_back(msg.sType + L":" + (msg.pSender ? msg.pSender->GetName() : L""));
    }
    std::vector<std::wstring> seen;
};

// A press and release inside the control, as the mouse gives it.
void Click(CControlUI* control)
{
    // The point comes from the control's current rectangle, so the control must have been laid out
    // before the call. A box at {0,0,100,20} is pressed at (50,10). The events go straight to the
    // control, with no search for what lies under the mouse.
    RECT pos = control->GetPos();
    TEventUI event;
    event.ptMouse = {(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
    event.Type = UIEVENT_BUTTONDOWN;
    control->DoEvent(event);
    event.Type = UIEVENT_BUTTONUP;
    control->DoEvent(event);
}

// A width or height of 0 means not fixed: the layout then decides that side. The pointer is raw
// because the caller hands it to a layout with Add and does not delete it.
CControlUI* Fixed(int width, int height, const wchar_t* name)
{
    auto* control = new CControlUI();
    control->SetFixedWidth(width);
    control->SetFixedHeight(height);
    control->SetName(name);
    return control;
}

TEST(Layouts, VerticalSharesWhatFixedChildrenLeave)
{
    CVerticalLayoutUI layout;
    layout.SetInset({10, 10, 10, 10});
    layout.SetChildPadding(4);
    layout.Add(Fixed(0, 40, L"top"));
    layout.Add(Fixed(0, 0, L"a"));
    CControlUI* b = Fixed(50, 0, L"b");
    b->SetPadding({5, 0, 0, 0});
    layout.Add(b);
    // A hidden child takes neither its 30 pixels nor a gap. If it counted, a and b would share 118
    // instead of 152, and both rectangles below would differ.
    CControlUI* hidden = Fixed(0, 30, L"hidden");
    hidden->SetVisible(false);
    layout.Add(hidden);
    layout.SetPos({0, 0, 200, 220});
    // Inner 180 x 200: 40 fixed, two gaps of 4, 152 shared by a and b.
    EXPECT_EQ((RECT{10, 10, 190, 50}), layout.FindControl(L"top")->GetPos());
    // The first child ends at 50, so a starts after the gap at 54 and gets half of 152, which is
    // 76, ending at 130.
    EXPECT_EQ((RECT{10, 54, 190, 130}), layout.FindControl(L"a")->GetPos());
    // The left padding moves b from 10 to 15, and its fixed width of 50 ends it at 65 instead of
    // the inner edge 190. Its height is still shared: 134 + 76 = 210.
    EXPECT_EQ((RECT{15, 134, 65, 210}), b->GetPos());
}

TEST(Layouts, HorizontalCentresChildrenWithAHeight)
{
    CHorizontalLayoutUI layout;
    layout.Add(Fixed(16, 16, L"icon"));
    layout.Add(Fixed(0, 0, L"rest"));
    layout.SetPos({0, 0, 100, 24});
    // The icon is 16 high in a row of 24, so the spare 8 is split evenly and it runs from 4 to 20.
    // The child without a height fills the row, and without a width it takes the remaining 84
    // pixels.
    EXPECT_EQ((RECT{0, 4, 16, 20}), layout.FindControl(L"icon")->GetPos());
    EXPECT_EQ((RECT{16, 0, 100, 24}), layout.FindControl(L"rest")->GetPos());
}

TEST(Controls, ClickComesBeforeTheOptionToggles)
{
    CPaintManagerUI manager;
    Recorder recorder;
    manager.AddNotifier(&recorder);
    auto* root = new CHorizontalLayoutUI();
    auto* box = new CCheckBoxUI();
    box->SetName(L"box");
    root->Add(box);
    manager.AttachDialog(root);
    root->SetPos({0, 0, 100, 20});
    bool checkedWhenClicked = true;
    struct Probe {
        CCheckBoxUI* box;
        bool* seen;
        bool OnBox(void* param)
        {
            if (static_cast<TNotifyUI*>(param)->sType == L"click")
                *seen = box->GetCheck();
            return true;
        }
    } probe{box, &checkedWhenClicked};
    box->OnNotify += MakeDelegate(&probe, &Probe::OnBox);
    Click(box);
    EXPECT_FALSE(checkedWhenClicked);
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ((std::vector<std::wstring>{L"click:box", L"selectchanged:box"}), recorder.seen);
    // Removed handlers are not called again.
    box->OnNotify -= MakeDelegate(&probe, &Probe::OnBox);
    checkedWhenClicked = false;
    Click(box);
    EXPECT_FALSE(checkedWhenClicked);
}

TEST(Controls, DisabledOrReleasedOutsideButtonsDoNotClick)
{
    CPaintManagerUI manager;
    Recorder recorder;
    manager.AddNotifier(&recorder);
    auto* root = new CHorizontalLayoutUI();
    auto* button = new CButtonUI();
    root->Add(button);
    manager.AttachDialog(root);
    root->SetPos({0, 0, 100, 20});
    TEventUI event;
    event.ptMouse = {50, 10};
    event.Type = UIEVENT_BUTTONDOWN;
    button->DoEvent(event);
    // The press was inside the button, but x = 500 lies beyond its right edge at 100, so the
    // release must not complete a click.
    event.ptMouse = {500, 10};
    event.Type = UIEVENT_BUTTONUP;
    button->DoEvent(event);
    button->SetEnabled(false);
    Click(button);
    // An empty list is stricter than a missing click: neither the abandoned press nor the disabled
    // button may send a notification of another type.
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(Controls, OptionsOfAGroupExcludeEachOther)
{
    CPaintManagerUI manager;
    auto* root = new CVerticalLayoutUI();
    COptionUI* options[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array that the
    // checks use later.
    for (auto*& option : options) {
        option = new COptionUI();
        option->SetGroup(L"g");
        root->Add(option);
    }
    // This option has no group, so selections inside the group must leave it selected although it
    // shares the same parent.
    auto* other = new COptionUI();
    other->Selected(true);
    root->Add(other);
    manager.AttachDialog(root);
    options[0]->Selected(true);
    // Selecting the third option is what clears the first one; nothing deselects it explicitly.
    options[2]->Selected(true);
    EXPECT_FALSE(options[0]->IsSelected());
    EXPECT_TRUE(options[2]->IsSelected());
    EXPECT_TRUE(other->IsSelected());
}

TEST(Controls, ProgressValueStaysInItsRange)
{
    CProgressUI progress;
    progress.SetMaxValue(100);
    // Pairs of the value set and the value expected. Without a minimum being set, the range starts
    // at 0, so -5 gives 0 and 250 gives 100. The last row leaves the value at 100, which the check
    // after the loop depends on.
    const int values[][2] = {{50, 50}, {-5, 0}, {250, 100}, {100, 100}};
    for (const auto& v : values) {
        progress.SetValue(v[0]);
        EXPECT_EQ(v[1], progress.GetValue()) << v[0];
    }
    // Lowering the maximum pulls the stored value of 100 down to 40 at once, without another
    // SetValue.
    progress.SetMaxValue(40);
    EXPECT_EQ(40, progress.GetValue());
}

TEST(Controls, AttributeListsReachTheParts)
{
    CTreeNodeUI node;
    node.SetAttribute(L"checkboxattr",
                      L"padding=\"2,1,5,0\" width=\"15\" height=\"15\" "
                      L"normalimage=\"file='blue_checked.png'\" selectedimage=\"file='blue_checked.png'\" ");
    EXPECT_EQ(15, node.GetCheckBox()->GetFixedWidth());
    EXPECT_EQ(L"file='blue_checked.png'", node.GetCheckBox()->GetNormalImage());
    EXPECT_EQ(L"file='blue_checked.png'", node.GetCheckBox()->GetSelectedImage());
    EXPECT_EQ(5, node.GetCheckBox()->GetPadding().right);
    EXPECT_FALSE(node.GetCheckBox()->ApplyAttributeList(L"width=15"));
}

// name -> node, built as a tree before or after joining the view.
struct Tree {
    CTreeNodeUI* Node(const wchar_t* name)
    {
        auto* node = new CTreeNodeUI();
        node->SetName(name);
        node->SetItemText(name);
        return node;
    }
};

std::vector<std::wstring> Names(const CTreeViewUI& view)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < view.GetCount(); ++i)
        names.push_back(view.GetItemAt(i)->GetName());
    return names;
}

TEST(TreeView, HoldsEveryLevelWithChildrenAfterTheirParent)
{
    Tree t;
    CTreeViewUI view;
    CTreeNodeUI* a = t.Node(L"a");
    CTreeNodeUI* a1 = t.Node(L"a1");
    CTreeNodeUI* a11 = t.Node(L"a11");
    a->Add(a1);
    a1->Add(a11);
    ASSERT_TRUE(view.Add(a));
    CTreeNodeUI* b = t.Node(L"b");
    ASSERT_TRUE(view.Add(b));
    // Added once the parent is in the view: after the parent's last descendant.
    a->Add(t.Node(L"a2"));
    b->Add(t.Node(L"b1"));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"a1", L"a11", L"a2", L"b", L"b1"}), Names(view));
    EXPECT_EQ(2, a11->GetTreeLevel());
    EXPECT_EQ(a1, a11->GetParentNode());
    // The check box's parent's parent is the node.
    EXPECT_EQ(a1, a1->GetCheckBox()->GetParent()->GetParent());
    EXPECT_EQ(a1, a1->GetFolderButton()->GetParent()->GetParent());

    CControlUI plain;
    EXPECT_FALSE(view.Add(&plain));
    EXPECT_FALSE(a11->Add(a)); // no cycles
    EXPECT_FALSE(view.Add(a)); // already in

    EXPECT_TRUE(view.Remove(a1));
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"a2", L"b", L"b1"}), Names(view));
    EXPECT_EQ(1, a->GetCountChild());
}

TEST(TreeView, CollapsedNodesHideTheirDescendants)
{
    Tree t;
    CTreeViewUI view;
    view.SetItemHeight(20);
    CTreeNodeUI* a = t.Node(L"a");
    CTreeNodeUI* a1 = t.Node(L"a1");
    CTreeNodeUI* a11 = t.Node(L"a11");
    CTreeNodeUI* b = t.Node(L"b");
    a->Add(a1);
    a1->Add(a11);
    view.Add(a);
    view.Add(b);
    view.SetPos({0, 0, 300, 400});
    // With rows of 20, the nodes a, a1 and a11 take 0 to 60 and b follows them.
    EXPECT_EQ(60, b->GetPos().top);
    view.SetItemExpand(false, a1);
    // SetPos is repeated after each change so that the positions are computed again before they
    // are read.
    view.SetPos({0, 0, 300, 400});
    EXPECT_EQ(40, b->GetPos().top);
    EXPECT_EQ(0, a11->GetPos().bottom - a11->GetPos().top);
    // Without a node the call applies to the whole tree: only a remains above b, which moves to
    // 20.
    view.SetItemExpand(false);
    view.SetPos({0, 0, 300, 400});
    EXPECT_EQ(20, b->GetPos().top);
    view.SetItemExpand(true);
    view.SetPos({0, 0, 300, 400});
    EXPECT_EQ(60, b->GetPos().top);
    // An invisible node takes its descendants with it.
    a->SetVisible(false);
    view.SetPos({0, 0, 300, 400});
    EXPECT_EQ(0, b->GetPos().top);
}

TEST(TreeView, ScrollsWhenItemsDoNotFit)
{
    Tree t;
    CTreeViewUI view;
    view.SetItemHeight(20);
    for (int i = 0; i < 10; ++i)
        view.Add(t.Node(L"n"));
    view.SetPos({0, 0, 200, 100});
    CScrollBarUI* bar = view.GetVerticalScrollBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(100, bar->GetScrollRange());
    bar->SetAttribute(L"width", L"10");
    view.SetPos({0, 0, 200, 100});
    EXPECT_EQ(190, view.GetItemAt(0)->GetPos().right);
    bar->SetScrollPos(500);
    EXPECT_EQ(100, bar->GetScrollPos());
    EXPECT_EQ(-100, view.GetItemAt(0)->GetPos().top);
    // Fewer items: no bar, and the content back at the top.
    while (view.GetCount() > 2)
        view.Remove(view.GetItemAt(0));
    view.SetPos({0, 0, 200, 100});
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(0, view.GetItemAt(0)->GetPos().top);
}

TEST(TreeView, ItsCheckBoxHandlerChecksDescendantsUntilRemoved)
{
    Tree t;
    CPaintManagerUI manager;
    auto* view = new CTreeViewUI();
    manager.AttachDialog(view);
    CTreeNodeUI* a = t.Node(L"a");
    CTreeNodeUI* a1 = t.Node(L"a1");
    CTreeNodeUI* a11 = t.Node(L"a11");
    a->Add(a1);
    a1->Add(a11);
    view->Add(a);
    // The check boxes get their rectangles here, and Click takes its point from them.
    view->SetPos({0, 0, 300, 400});
    Click(a->GetCheckBox());
    EXPECT_TRUE(a1->GetCheckBox()->GetCheck());
    EXPECT_TRUE(a11->GetCheckBox()->GetCheck());
    // A window that decides check states itself takes the view's handler away.
    a1->GetCheckBox()->OnNotify -= MakeDelegate(view, &CTreeViewUI::OnCheckBoxChanged);
    // The first click left a1 and a11 checked. This one unchecks a1 alone, and a11 keeps its state
    // because the handler that would pass the change down is gone.
    Click(a1->GetCheckBox());
    EXPECT_FALSE(a1->GetCheckBox()->GetCheck());
    EXPECT_TRUE(a11->GetCheckBox()->GetCheck());
    // Removed before the node joins the view: the view does not subscribe it again.
    CTreeNodeUI* b = t.Node(L"b");
    CTreeNodeUI* b1 = t.Node(L"b1");
    b->GetCheckBox()->OnNotify -= MakeDelegate(view, &CTreeViewUI::OnCheckBoxChanged);
    b->Add(b1);
    view->Add(b);
    // The new nodes need a layout of their own before the check box of b can be clicked.
    view->SetPos({0, 0, 300, 400});
    Click(b->GetCheckBox());
    EXPECT_TRUE(b->GetCheckBox()->GetCheck());
    EXPECT_FALSE(b1->GetCheckBox()->GetCheck());
    // The expand button collapses and expands.
    EXPECT_TRUE(a->IsExpanded());
    Click(a->GetFolderButton());
    EXPECT_FALSE(a->IsExpanded());
}

} // namespace
