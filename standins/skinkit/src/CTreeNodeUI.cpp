#include "CTreeNodeUI.h"

#include <oleacc.h>

#include "CPaintManagerUI.h"
#include "CTreeViewUI.h"

namespace {
const int kFolderWidth = 16;
const int kCheckBoxWidth = 15;
const int kDefaultHeight = 24;
} // namespace

CTreeNodeUI::CTreeNodeUI()
{
    row_ = new CHorizontalLayoutUI();
    indent_ = new CControlUI();
    folderButton_ = new CCheckBoxUI();
    checkBox_ = new CCheckBoxUI();
    itemButton_ = new COptionUI();
    folderButton_->SetFixedWidth(kFolderWidth);
    folderButton_->SetFixedHeight(kFolderWidth);
    // The room leaves keep for it, as wide as the usual expand button's.
    folderButton_->SetPadding({2, 0, 2, 0});
    // Expanded until told otherwise; the folder button's selected state is the expansion.
    folderButton_->Selected(true, false);
    folderButton_->SetVisible(false);
    // The view is the tab stop; its nodes' parts are reached with the arrow keys.
    folderButton_->SetTabStop(false);
    checkBox_->SetTabStop(false);
    itemButton_->SetTabStop(false);
    checkBox_->SetFixedWidth(kCheckBoxWidth);
    checkBox_->SetFixedHeight(kCheckBoxWidth);
    itemButton_->SetTextPadding({4, 0, 0, 0});
    row_->Add(indent_);
    row_->Add(folderButton_);
    row_->Add(checkBox_);
    row_->Add(itemButton_);
    CContainerUI::AddAt(row_, 0);
}

CTreeNodeUI::~CTreeNodeUI()
{
    // In a view the view owns every node; before that a node owns its children.
    if (!treeView_) {
        for (CTreeNodeUI* child : children_)
            delete child;
    }
    children_.clear();
}

const wchar_t* CTreeNodeUI::GetClass() const
{
    return L"TreeNode";
}

void CTreeNodeUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    if (name == L"checkboxattr")
        checkBox_->ApplyAttributeList(value);
    else if (name == L"folderattr")
        folderButton_->ApplyAttributeList(value);
    else if (name == L"itemattr")
        itemButton_->ApplyAttributeList(value);
    else if (name == L"itemtext" || name == L"text")
        SetItemText(value);
    else
        CContainerUI::SetAttribute(name, value);
}

SIZE CTreeNodeUI::EstimateSize(SIZE available)
{
    SIZE size = CContainerUI::EstimateSize(available);
    if (size.cy <= 0)
        size.cy = treeView_ ? treeView_->GetItemHeight() : Scaled(kDefaultHeight);
    return size;
}

void CTreeNodeUI::SetPos(RECT rc)
{
    // Leaves keep the room of the expand button, so that texts of one level line up.
    // In the skin's units: the indent is a size like any other.
    int levelIndent = GetTreeLevel() * (treeView_ ? treeView_->GetSkinIndent() : kFolderWidth);
    bool folder = IsHasChild();
    folderButton_->SetVisible(folder);
    RECT folderPadding = folderButton_->GetSkinPadding();
    int folderRoom = folder ? 0 : folderButton_->GetSkinFixedWidth() + folderPadding.left + folderPadding.right;
    indent_->SetFixedWidth(levelIndent + folderRoom);
    indent_->SetVisible(levelIndent + folderRoom > 0);
    CContainerUI::SetPos(rc);
    // A text wider than the view ends with "..." at its edge instead of running past
    // it, whatever minimum width the item asks for.
    RECT item = itemButton_->GetPos();
    if (item.right > rc.right && item.left < rc.right) {
        item.right = rc.right;
        itemButton_->SetPos(item);
    }
}

void CTreeNodeUI::SetVisible(bool visible)
{
    // Kept apart from the control's own visibility, so that IsShownInTree can ask for the node's
    // own setting.
    nodeVisible_ = visible;
    CContainerUI::SetVisible(visible);
}

bool CTreeNodeUI::Add(CControlUI* control)
{
    if (!control)
        return false;
    auto* node = dynamic_cast<CTreeNodeUI*>(control);
    if (!node)
        return row_->Add(control);
    if (node == this || node->parentNode_ || node->treeView_)
        return false;
    for (CTreeNodeUI* up = this; up; up = up->parentNode_) {
        if (up == node)
            return false; // no cycles
    }
    node->parentNode_ = this;
    children_.push_back(node);
    if (treeView_)
        treeView_->InsertChildNode(this, node);
    NeedUpdate();
    return true;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int index) const
{
    if (index < 0 || index >= static_cast<int>(children_.size()))
        return nullptr;
    return children_[index];
}

int CTreeNodeUI::GetTreeLevel() const
{
    int level = 0;
    for (CTreeNodeUI* up = parentNode_; up; up = up->parentNode_)
        ++level;
    return level;
}

void CTreeNodeUI::SetItemText(const std::wstring& text)
{
    itemButton_->SetText(text);
}

std::wstring CTreeNodeUI::GetItemText() const
{
    return itemButton_->GetText();
}

bool CTreeNodeUI::IsExpanded() const
{
    return folderButton_->IsSelected();
}

void CTreeNodeUI::SetExpanded(bool expanded)
{
    folderButton_->Selected(expanded, false);
    if (treeView_)
        treeView_->NeedUpdate();
}

CTreeNodeUI::Check CTreeNodeUI::GetCheck() const
{
    return checkBox_->IsSelected() ? Check::Checked : Check::Unchecked;
}

void CTreeNodeUI::CheckChanged()
{
    if (manager_)
        manager_->NotifyAccessible(EVENT_OBJECT_STATECHANGE, this);
}

int CTreeNodeUI::GetAccessibleRole() const
{
    return ROLE_SYSTEM_OUTLINEITEM;
}

std::wstring CTreeNodeUI::GetAccessibleName() const
{
    return GetItemText();
}

std::wstring CTreeNodeUI::GetAccessibleValue() const
{
    // As the system's tree views tell it: the level, 0 at the top.
    return std::to_wstring(GetTreeLevel());
}

DWORD CTreeNodeUI::GetAccessibleState() const
{
    DWORD state = STATE_SYSTEM_SELECTABLE;
    if (!IsEnabled())
        state |= STATE_SYSTEM_UNAVAILABLE;
    if (treeView_) {
        if (treeView_->IsTabStop())
            state |= STATE_SYSTEM_FOCUSABLE;
        if (treeView_->GetCurrentNode() == this) {
            state |= STATE_SYSTEM_SELECTED;
            if (treeView_->IsFocused())
                state |= STATE_SYSTEM_FOCUSED;
        }
        RECT inner = treeView_->GetPos(), overlap;
        if (!IntersectRect(&overlap, &inner, &pos_))
            state |= STATE_SYSTEM_OFFSCREEN;
    }
    switch (GetCheck()) {
    case Check::Checked: state |= STATE_SYSTEM_CHECKED; break;
    case Check::Mixed: state |= STATE_SYSTEM_MIXED; break;
    case Check::Unchecked: break;
    }
    if (IsHasChild())
        state |= IsExpanded() ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    return state;
}

std::wstring CTreeNodeUI::GetAccessibleAction() const
{
    // A click unchecks a checked or mixed node.
    return GetCheck() == Check::Unchecked ? L"Check" : L"Uncheck";
}

bool CTreeNodeUI::DoAccessibleAction()
{
    return checkBox_->IsVisible() && checkBox_->Activate();
}

void CTreeNodeUI::SetTreeView(CTreeViewUI* view)
{
    treeView_ = view;
}

void CTreeNodeUI::CollectSubtree(std::vector<CTreeNodeUI*>& out)
{
    out.push_back(this);
    for (CTreeNodeUI* child : children_)
        child->CollectSubtree(out);
}

bool CTreeNodeUI::IsShownInTree() const
{
    if (!nodeVisible_)
        return false;
    for (CTreeNodeUI* up = parentNode_; up; up = up->parentNode_) {
        if (!up->nodeVisible_ || !up->IsExpanded())
            return false;
    }
    return true;
}

// Only unlinks parent and child. The child is not deleted, and its place in a view's item list is
// left to the caller.
void CTreeNodeUI::DetachChild(CTreeNodeUI* child)
{
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (*it == child) {
            children_.erase(it);
            child->parentNode_ = nullptr;
            return;
        }
    }
}
