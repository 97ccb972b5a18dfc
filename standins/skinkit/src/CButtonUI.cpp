#include "CButtonUI.h"

#include <oleacc.h>

#include "CPaintManagerUI.h"
#include "SkinValues.h"

const wchar_t* CButtonUI::GetClass() const
{
    return L"Button";
}

void CButtonUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    DWORD color;
    if (name == L"normalimage")
        SetNormalImage(value);
    else if (name == L"hotimage")
        SetHotImage(value);
    else if (name == L"pushedimage")
        SetPushedImage(value);
    else if (name == L"disabledimage")
        SetDisabledImage(value);
    else if (name == L"hottextcolor") {
        if (SkinValues::ParseColor(value, color))
            SetHotTextColor(color);
    } else
        CLabelUI::SetAttribute(name, value);
}

void CButtonUI::SetNormalImage(const std::wstring& image)
{
    normalImage_ = image;
    Invalidate();
}

void CButtonUI::SetHotImage(const std::wstring& image)
{
    hotImage_ = image;
    Invalidate();
}

void CButtonUI::SetPushedImage(const std::wstring& image)
{
    pushedImage_ = image;
    Invalidate();
}

void CButtonUI::SetDisabledImage(const std::wstring& image)
{
    disabledImage_ = image;
    Invalidate();
}

void CButtonUI::SetHotTextColor(DWORD argb)
{
    hotTextColor_ = argb;
    Invalidate();
}

bool CButtonUI::Activate()
{
    if (!IsVisible() || !IsEnabled())
        return false;
    if (manager_)
        manager_->SendNotify(this, L"click");
    return true;
}

bool CButtonUI::DoKey(UINT key)
{
    return key == VK_SPACE && Activate();
}

RECT CButtonUI::GetFocusRect(HDC) const
{
    RECT rc = pos_;
    InflateRect(&rc, -Scaled(3), -Scaled(3));
    return rc;
}

int CButtonUI::GetAccessibleRole() const
{
    return ROLE_SYSTEM_PUSHBUTTON;
}

DWORD CButtonUI::GetAccessibleState() const
{
    DWORD state = CControlUI::GetAccessibleState();
    if (hot_)
        state |= STATE_SYSTEM_HOTTRACKED;
    if (pushed_)
        state |= STATE_SYSTEM_PRESSED;
    return state;
}

std::wstring CButtonUI::GetAccessibleAction() const
{
    return L"Press";
}

bool CButtonUI::DoAccessibleAction()
{
    return Activate();
}

void CButtonUI::DoEvent(TEventUI& event)
{
    if (!IsEnabled()) {
        CLabelUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_MOUSEENTER:
        hot_ = true;
        Invalidate();
        break;
    case UIEVENT_MOUSELEAVE:
        hot_ = false;
        Invalidate();
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        captured_ = true;
        pushed_ = true;
        Invalidate();
        break;
    case UIEVENT_MOUSEMOVE:
        if (captured_) {
            bool inside = PtInRect(&pos_, event.ptMouse) != FALSE;
            if (inside != pushed_) {
                pushed_ = inside;
                Invalidate();
            }
        }
        break;
    case UIEVENT_BUTTONUP:
        if (captured_) {
            captured_ = false;
            pushed_ = false;
            Invalidate();
            // Activate last: the click may close or even destroy the window.
            if (PtInRect(&pos_, event.ptMouse))
                Activate();
        }
        break;
    default: CLabelUI::DoEvent(event);
    }
}

void CButtonUI::PaintStatusImage(HDC hdc)
{
    if (!IsEnabled() && !disabledImage_.empty() && DrawImage(hdc, disabledImage_))
        return;
    if (pushed_ && !pushedImage_.empty() && DrawImage(hdc, pushedImage_))
        return;
    if (hot_ && !hotImage_.empty() && DrawImage(hdc, hotImage_))
        return;
    if (!normalImage_.empty())
        DrawImage(hdc, normalImage_);
}

void CButtonUI::PaintText(HDC hdc)
{
    // A hot colour with zero alpha counts as unset: 0x00FF0000 >> 24 is 0 and gives textColor_,
    // while 0xFFFF0000 gives 255 and is used.
    DWORD color = !IsEnabled() ? disabledTextColor_ : (hot_ && (hotTextColor_ >> 24)) ? hotTextColor_ : textColor_;
    DrawLabelText(hdc, color);
}
