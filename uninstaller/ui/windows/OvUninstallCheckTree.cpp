/*
 * Turns the model's nodes into tree items and keeps the check states of both in step. Build makes
 * the items in model order, hangs each under an earlier item with its parent's key, and hands the
 * top ones to the view. State changes go through Apply, which writes item and node together;
 * SetCheck spreads a state down and then recomputes the ancestors. The item list holds plain
 * pointers, so it is usable only as long as the view keeps the items.
 */
#include "OvUninstallCheckTree.h"

#include "CTreeViewUI.h"
#include "IUninstallModel.h"
#include "IUninstallNode.h"
#include "OvUninstallNodeUI.h"
#include "TNotifyUI.h"

void OvUninstallCheckTree::Apply(OvUninstallNodeUI* item, int state)
{
    item->SetCheckState(state);
    if (IUninstallNode* node = item->GetNode())
        node->SetSelected(state != OvUninstallNodeUI::kUnchecked);
}

void OvUninstallCheckTree::SetCheck(OvUninstallNodeUI* item, bool check, bool upward)
{
    if (!item)
        return;
    Apply(item, check ? OvUninstallNodeUI::kChecked : OvUninstallNodeUI::kUnchecked);
    // The children are called without `upward`, so the ancestors are recomputed once, after the
    // whole subtree has its new state.
    for (int i = 0; i < item->GetCountChild(); ++i)
        SetCheck(dynamic_cast<OvUninstallNodeUI*>(item->GetChildNode(i)), check, false);
    if (!upward)
        return;
    for (auto* ancestor = dynamic_cast<OvUninstallNodeUI*>(item->GetParentNode()); ancestor;
         ancestor = dynamic_cast<OvUninstallNodeUI*>(ancestor->GetParentNode())) {
        int checked = 0;
        bool half = false;
        const int count = ancestor->GetCountChild();
        for (int i = 0; i < count && !half; ++i) {
            const auto* child = dynamic_cast<OvUninstallNodeUI*>(ancestor->GetChildNode(i));
            if (!child)
                continue;
            if (child->GetCheckState() == OvUninstallNodeUI::kHalfChecked)
                half = true;
            else if (child->GetCheckState() == OvUninstallNodeUI::kChecked)
                ++checked;
        }
        // Tested first, because a half-checked child ends the count early and `checked` is then
        // incomplete. Otherwise, of three children, three checked give checked, none gives
        // unchecked, and one or two give half-checked.
        if (half)
            Apply(ancestor, OvUninstallNodeUI::kHalfChecked);
        else if (checked == count)
            Apply(ancestor, OvUninstallNodeUI::kChecked);
        else if (checked == 0)
            Apply(ancestor, OvUninstallNodeUI::kUnchecked);
        else
            Apply(ancestor, OvUninstallNodeUI::kHalfChecked);
    }
}

void OvUninstallCheckTree::Build(IUninstallModel& model, CTreeViewUI* view, const CDelegateUI& onCheckBox)
{
    view_ = view;
    model.Load();
    for (int index = 0; index < model.GetNodeCount(); ++index) {
        IUninstallNode* node = model.GetNode(index);
        if (!node || !node->IsVisible())
            continue;
        auto* item = new OvUninstallNodeUI;
        if (item->GetItemButton()) {
            item->GetItemButton()->SetFont(1);
            item->GetItemButton()->SetMinWidth(425);
        }
        item->SetItemText(node->GetName());
        // A name longer than the view ends with "..."; the mouse resting on it shows
        // it whole.
        if (item->GetItemButton())
            item->GetItemButton()->SetToolTip(node->GetName());
        if (CCheckBoxUI* box = item->GetCheckBox())
            box->OnNotify += onCheckBox;
        // Must come before SetCheck, which writes the selection through the node, and before later
        // items compare keys through it.
        item->SetNode(node);
        // The parent has to come earlier in the model. If it is hidden or comes later, no key
        // matches and the item ends up at the top level.
        if (IUninstallNode* parent = node->GetParent()) {
            const std::wstring parentKey = parent->GetKey();
            for (OvUninstallNodeUI* earlier : items_) {
                if (earlier->GetNode()->GetKey() == parentKey) {
                    earlier->Add(item);
                    break;
                }
            }
        }
        // Runs after linking, so the ancestors follow the children added so far, whatever their
        // own selection was. A selected parent turns unchecked with a first unselected child, then
        // half-checked when a selected second one joins.
        SetCheck(item, node->IsSelected(), true);
        items_.push_back(item);
        if (node->GetChildCount() > 0)
            item->SetAttribute(L"folderattr", OvUninstallNodeUI::kFolderAttributes);
    }
    for (OvUninstallNodeUI* item : items_) {
        if (item->GetParentNode())
            continue;
        if (view)
            view->Add(item);
        else
            delete item; // takes its children along
    }
    if (!view) {
        // The items were deleted above, so their pointers must go; the selection stays in the
        // nodes.
        items_.clear();
        return;
    }
    // The view hooks its own handler when it takes an item in; only the window may
    // decide check states.
    for (OvUninstallNodeUI* item : items_)
        if (CCheckBoxUI* box = item->GetCheckBox())
            box->OnNotify -= MakeDelegate(view, &CTreeViewUI::OnCheckBoxChanged);
}

OvUninstallNodeUI* OvUninstallCheckTree::ItemOfCheckBox(void* notification)
{
    auto* message = static_cast<TNotifyUI*>(notification);
    if (!message || !message->pSender || !message->pSender->GetParent())
        return nullptr;
    return dynamic_cast<OvUninstallNodeUI*>(message->pSender->GetParent()->GetParent());
}

void OvUninstallCheckTree::Click(OvUninstallNodeUI* item)
{
    if (item)
        SetCheck(item, item->GetCheckState() == OvUninstallNodeUI::kUnchecked, true);
}

void OvUninstallCheckTree::SelectAll(bool wasChecked)
{
    if (!view_)
        return;
    for (int i = 0; i < view_->GetCount(); ++i) {
        auto* item = dynamic_cast<OvUninstallNodeUI*>(view_->GetItemAt(i));
        if (!item)
            continue;
        // No ancestor needs recomputing here, since all items end in the same state.
        Apply(item, wasChecked ? OvUninstallNodeUI::kUnchecked : OvUninstallNodeUI::kChecked);
        for (int c = 0; c < item->GetCountChild(); ++c)
            SetCheck(dynamic_cast<OvUninstallNodeUI*>(item->GetChildNode(c)), !wasChecked, false);
    }
}

bool OvUninstallCheckTree::AllChecked() const
{
    // A half-checked item counts as not checked; an empty list gives true.
    for (const OvUninstallNodeUI* item : items_)
        if (item->GetCheckState() != OvUninstallNodeUI::kChecked)
            return false;
    return true;
}
