#include "COptionUI.h"

#include <oleacc.h>

#include "CContainerUI.h"
#include "CPaintManagerUI.h"
#include "SkinValues.h"

namespace {

// Every option of the group in the subtree of control.
void CollectGroup(CControlUI* control, const std::wstring& group, std::vector<COptionUI*>& out)
{
    if (auto* option = dynamic_cast<COptionUI*>(control)) {
        if (option->GetGroup() == group)
            out.push_back(option);
    }
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i)
            CollectGroup(container->GetItemAt(i), group, out);
    }
}

} // namespace

const wchar_t* COptionUI::GetClass() const
{
    return L"Option";
}

void COptionUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    bool flag;
    if (name == L"selected") {
        if (SkinValues::ParseBool(value, flag))
            Selected(flag, false);
    } else if (name == L"group")
        SetGroup(value);
    else if (name == L"selectedimage")
        SetSelectedImage(value);
    else if (name == L"selectedhotimage")
        SetSelectedHotImage(value);
    else
        CButtonUI::SetAttribute(name, value);
}

void COptionUI::SetSelectedImage(const std::wstring& image)
{
    selectedImage_ = image;
    Invalidate();
}

void COptionUI::SetSelectedHotImage(const std::wstring& image)
{
    selectedHotImage_ = image;
    Invalidate();
}

bool COptionUI::Activate()
{
    if (!CButtonUI::Activate())
        return false;
    // A grouped option stays selected when clicked again.
    if (!group_.empty())
        Selected(true);
    else
        Selected(!selected_);
    return true;
}

int COptionUI::GetAccessibleRole() const
{
    return group_.empty() ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_RADIOBUTTON;
}

DWORD COptionUI::GetAccessibleState() const
{
    return CButtonUI::GetAccessibleState() | (selected_ ? STATE_SYSTEM_CHECKED : 0);
}

std::wstring COptionUI::GetAccessibleAction() const
{
    if (!group_.empty())
        return L"Select";
    return selected_ ? L"Uncheck" : L"Check";
}

void COptionUI::Selected(bool selected, bool triggerEvent)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    if (selected_ && !group_.empty() && manager_ && manager_->GetRoot()) {
        std::vector<COptionUI*> others;
        CollectGroup(manager_->GetRoot(), group_, others);
        for (COptionUI* other : others) {
            if (other != this)
                other->Selected(false, triggerEvent);
        }
    }
    Invalidate();
    if (manager_)
        manager_->NotifyAccessible(EVENT_OBJECT_STATECHANGE, this);
    if (triggerEvent && manager_)
        manager_->SendNotify(this, L"selectchanged");
}

void COptionUI::PaintStatusImage(HDC hdc)
{
    if (selected_) {
        if (hot_ && !selectedHotImage_.empty() && DrawImage(hdc, selectedHotImage_))
            return;
        if (!selectedImage_.empty() && DrawImage(hdc, selectedImage_))
            return;
    }
    CButtonUI::PaintStatusImage(hdc);
}
