#include "CTreeViewUI.h"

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
        if (manager_ && msg->pSender && msg->pSender->GetParent())
            manager_->SendNotify(msg->pSender->GetParent()->GetParent(), L"itemexpand");
    }
    return true;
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
        y += size.cy + padding.bottom + childPadding_;
    }
    return y - rc.top;
}
