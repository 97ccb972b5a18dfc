#include "CTreeViewUI.h"

#include <oleacc.h>

#include <algorithm>

#include "CPaintManagerUI.h"
#include "SkinValues.h"
#include "TNotifyUI.h"

CTreeViewUI::CTreeViewUI()
{
    EnableScrollBar(true);
}

const wchar_t* CTreeViewUI::GetClass() const
{
    return L"TreeView";
}

void CTreeViewUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    int number;
    if (name == L"itemheight") {
        if (SkinValues::ParseInt(value, number) && number > 0)
            SetItemHeight(number);
    } else if (name == L"indent") {
        if (SkinValues::ParseInt(value, number) && number >= 0)
            indent_ = number;
    } else
        CVerticalLayoutUI::SetAttribute(name, value);
}

void CTreeViewUI::TakeIn(CTreeNodeUI* node)
{
    node->SetTreeView(this);
    // A window that took the view's handler off a node before adding it keeps it off.
    node->GetCheckBox()->OnNotify.AddUnlessRefused(MakeDelegate(this, &CTreeViewUI::OnCheckBoxChanged));
    node->GetFolderButton()->OnNotify.AddUnlessRefused(MakeDelegate(this, &CTreeViewUI::OnFolderChanged));
}

bool CTreeViewUI::Add(CControlUI* control)
{
    return AddAt(control, GetCount());
}

bool CTreeViewUI::AddAt(CControlUI* control, int index)
{
    auto* node = dynamic_cast<CTreeNodeUI*>(control);
    if (!node || node->GetTreeView() || index < 0 || index > GetCount())
        return false;
    // A child whose parent is not in a view joins with its own subtree only through
    // the parent; taken alone it becomes a top-level node.
    if (CTreeNodeUI* parent = node->GetParentNode())
        parent->DetachChild(node);
    std::vector<CTreeNodeUI*> subtree;
    node->CollectSubtree(subtree);
    for (CTreeNodeUI* each : subtree) {
        CContainerUI::AddAt(each, index++);
        TakeIn(each);
    }
    return true;
}

void CTreeViewUI::InsertChildNode(CTreeNodeUI* parent, CTreeNodeUI* child)
{
    std::vector<CTreeNodeUI*> parentTree, childTree;
    parent->CollectSubtree(parentTree);
    child->CollectSubtree(childTree);
    int index = GetItemIndex(parent);
    if (index < 0)
        return;
    index += static_cast<int>(parentTree.size() - childTree.size());
    for (CTreeNodeUI* each : childTree) {
        CContainerUI::AddAt(each, index++);
        TakeIn(each);
    }
}

bool CTreeViewUI::Remove(CControlUI* control)
{
    auto* node = dynamic_cast<CTreeNodeUI*>(control);
    if (!node || GetItemIndex(node) < 0)
        return false;
    std::vector<CTreeNodeUI*> subtree;
    node->CollectSubtree(subtree);
    if (CTreeNodeUI* parent = node->GetParentNode())
        parent->DetachChild(node);
    for (CTreeNodeUI* each : subtree) {
        auto found = std::find(items_.begin(), items_.end(), each);
        if (found != items_.end())
            items_.erase(found);
        if (each == current_)
            current_ = nullptr;
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        delete *it;
    NeedUpdate();
    return true;
}

void CTreeViewUI::SetItemExpand(bool expanded, CTreeNodeUI* node)
{
    if (node) {
        node->SetExpanded(expanded);
    } else {
        for (CControlUI* item : items_)
            static_cast<CTreeNodeUI*>(item)->SetExpanded(expanded);
    }
    NeedUpdate();
}

bool CTreeViewUI::OnCheckBoxChanged(void* param)
{
    auto* msg = static_cast<TNotifyUI*>(param);
    if (!msg || msg->sType != L"selectchanged")
        return true;
    auto* checkBox = dynamic_cast<CCheckBoxUI*>(msg->pSender);
    if (!checkBox || !checkBox->GetParent())
        return true;
    auto* node = dynamic_cast<CTreeNodeUI*>(checkBox->GetParent()->GetParent());
    if (!node)
        return true;
    std::vector<CTreeNodeUI*> subtree;
    node->CollectSubtree(subtree);
    for (CTreeNodeUI* each : subtree)
        each->GetCheckBox()->Selected(checkBox->IsSelected(), false);
    return true;
}

bool CTreeViewUI::OnFolderChanged(void* param)
{
    auto* msg = static_cast<TNotifyUI*>(param);
    if (msg && msg->sType == L"selectchanged") {
        NeedUpdate();
        // The notification names the node as its sender, not the folder button inside it.
        if (manager_ && msg->pSender && msg->pSender->GetParent())
            manager_->SendNotify(msg->pSender->GetParent()->GetParent(), L"itemexpand");
    }
    return true;
}

std::vector<CTreeNodeUI*> CTreeViewUI::ShownNodes() const
{
    std::vector<CTreeNodeUI*> shown;
    for (CControlUI* item : items_) {
        auto* node = static_cast<CTreeNodeUI*>(item);
        if (node->IsShownInTree())
            shown.push_back(node);
    }
    return shown;
}

void CTreeViewUI::SetCurrentNode(CTreeNodeUI* node)
{
    if (node && GetItemIndex(node) < 0)
        return;
    current_ = node;
    if (node)
        EnsureVisible(node);
    Invalidate();
    if (manager_ && IsFocused())
        manager_->FocusMoved();
}

void CTreeViewUI::EnsureVisible(CTreeNodeUI* node)
{
    if (!node || !manager_)
        return;
    manager_->UpdateLayout();
    const RECT inner = InnerRect();
    const RECT row = node->GetPos();
    if (row.top < inner.top)
        SetScrollPos(GetScrollPos() - (inner.top - row.top));
    else if (row.bottom > inner.bottom)
        SetScrollPos(GetScrollPos() + (row.bottom - inner.bottom));
}

int CTreeViewUI::GetAccessibleRole() const
{
    return ROLE_SYSTEM_OUTLINE;
}

DWORD CTreeViewUI::GetAccessibleState() const
{
    // The focus is on its current node, when it has one.
    DWORD state = CVerticalLayoutUI::GetAccessibleState();
    if (current_)
        state &= ~static_cast<DWORD>(STATE_SYSTEM_FOCUSED);
    return state;
}

void CTreeViewUI::DoEvent(TEventUI& event)
{
    // With the focus and no current node yet: the first one shown.
    if (event.Type == UIEVENT_SETFOCUS && (!current_ || GetItemIndex(current_) < 0)) {
        const std::vector<CTreeNodeUI*> shown = ShownNodes();
        if (!shown.empty())
            SetCurrentNode(shown.front());
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}

bool CTreeViewUI::DoKey(UINT key)
{
    const std::vector<CTreeNodeUI*> shown = ShownNodes();
    if (shown.empty())
        return false;
    // A current node hidden by a collapsed ancestor gives way to that ancestor.
    CTreeNodeUI* current = current_;
    while (current && !current->IsShownInTree())
        current = current->GetParentNode();
    auto at = std::find(shown.begin(), shown.end(), current);
    const size_t index = at == shown.end() ? 0 : static_cast<size_t>(at - shown.begin());
    CTreeNodeUI* next = current ? current : shown.front();
    switch (key) {
    case VK_DOWN:
        if (current && index + 1 < shown.size())
            next = shown[index + 1];
        break;
    case VK_UP:
        if (current && index > 0)
            next = shown[index - 1];
        break;
    case VK_HOME: next = shown.front(); break;
    case VK_END: next = shown.back(); break;
    case VK_RIGHT:
        if (current && current->IsHasChild()) {
            if (!current->IsExpanded())
                current->GetFolderButton()->Activate(); // as a click on the expand button
            else if (current->GetChildNode(0) && current->GetChildNode(0)->IsShownInTree())
                next = current->GetChildNode(0);
        }
        break;
    case VK_LEFT:
        if (current && current->IsHasChild() && current->IsExpanded())
            current->GetFolderButton()->Activate();
        else if (current && current->GetParentNode())
            next = current->GetParentNode();
        break;
    case VK_SPACE:
        if (current && current->GetCheckBox()->IsVisible())
            current->GetCheckBox()->Activate(); // as a click on the check box
        break;
    default: return false;
    }
    // The key's handler may have removed nodes, even this view's window.
    if (GetItemIndex(next) >= 0)
        SetCurrentNode(next);
    return true;
}

RECT CTreeViewUI::GetFocusRect(HDC hdc) const
{
    RECT rc = {0, 0, 0, 0};
    if (!current_ || !current_->IsShownInTree())
        return rc;
    // Around the current node's text, as a tree view marks it.
    const COptionUI* item = current_->GetItemButton();
    rc = item->GetPos();
    const std::wstring text = item->GetText();
    if (hdc && manager_ && !text.empty()) {
        HGDIOBJ old = SelectObject(hdc, manager_->GetFont(item->GetFont()));
        SIZE extent = {0, 0};
        GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(hdc, old);
        const LONG right = rc.left + item->GetTextPadding().left + extent.cx + Scaled(3);
        if (right < rc.right)
            rc.right = right;
    }
    const RECT inner = InnerRect();
    IntersectRect(&rc, &rc, &inner);
    InflateRect(&rc, 0, -Scaled(2));
    return rc;
}

void CTreeViewUI::OnFocusFrom(CControlUI* inner)
{
    for (CControlUI* control = inner; control && control != this; control = control->GetParent()) {
        if (auto* node = dynamic_cast<CTreeNodeUI*>(control)) {
            SetCurrentNode(node);
            return;
        }
    }
}

int CTreeViewUI::LayoutChildren(RECT rc)
{
    int y = rc.top;
    for (CControlUI* item : items_) {
        auto* node = static_cast<CTreeNodeUI*>(item);
        if (!node->IsShownInTree()) {
            node->SetPos({rc.left, y, rc.left, y});
            continue;
        }
        SIZE size = node->EstimateSize({rc.right - rc.left, rc.bottom - rc.top});
        RECT padding = node->GetPadding();
        y += padding.top;
        node->SetPos({rc.left + padding.left, y, rc.right - padding.right, y + size.cy});
        y += size.cy + padding.bottom + GetChildPadding();
    }
    return y - rc.top;
}
