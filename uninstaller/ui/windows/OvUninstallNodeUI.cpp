/*
 * Keeps a tree item's three-way check state and turns it into the attribute text that selects the
 * check box's picture.
 */
#include "OvUninstallNodeUI.h"

const wchar_t OvUninstallNodeUI::kFolderAttributes[] =
    L"padding=\"2,1,2,0\" width=\"16\" height=\"16\" "
    L"normalimage=\" file='treeview_b.png' source='0,0,16,16'\" "
    L"hotimage=\" file='treeview_b.png' source='16,0,32,16' \" "
    L"selectedimage=\" file='treeview_a.png' source='0,0,16,16' \" "
    L"selectedhotimage=\" file='treeview_a.png' source='16,0,32,16' \" ";

OvUninstallNodeUI::OvUninstallNodeUI() = default;

OvUninstallNodeUI::~OvUninstallNodeUI() = default;

std::wstring OvUninstallNodeUI::CheckBoxAttributes(int state)
{
    // A value that is neither kChecked nor kHalfChecked gets the unchecked picture; GetCheck falls
    // back in the same way.
    const wchar_t* image = state == kChecked       ? L"blue_checked.png"
                           : state == kHalfChecked ? L"blue_halfChecked.png"
                                                   : L"blue_unchecked.png";
    const std::wstring file = std::wstring(L"file='") + image + L"'";
    return L"padding=\"2,1,5,0\" width=\"15\" height=\"15\" normalimage=\"" + file + L"\" selectedimage=\"" + file
           + L"\" ";
}

void OvUninstallNodeUI::SetCheckState(int state)
{
    // A new item is already kUnchecked, so setting that state changes nothing but must still write
    // the picture. CheckChanged is called only when the state really differs.
    const bool changed = state != checkState_;
    checkState_ = state;
    SetAttribute(L"checkboxattr", CheckBoxAttributes(state));
    if (changed)
        CheckChanged();
}

CTreeNodeUI::Check OvUninstallNodeUI::GetCheck() const
{
    return checkState_ == kChecked ? Check::Checked : checkState_ == kHalfChecked ? Check::Mixed : Check::Unchecked;
}
