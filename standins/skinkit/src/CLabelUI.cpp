#include "CLabelUI.h"

#include "CPaintManagerUI.h"
#include "SkinValues.h"

const wchar_t* CLabelUI::GetClass() const
{
    return L"Label";
}

void CLabelUI::SetTextStyle(UINT style)
{
    textStyle_ = style;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT padding)
{
    textPadding_ = padding;
    Invalidate();
}

void CLabelUI::SetWordBreak(bool wordBreak)
{
    wordBreak_ = wordBreak;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD argb)
{
    disabledTextColor_ = argb;
    Invalidate();
}

void CLabelUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    RECT rc;
    DWORD color;
    bool flag;
    if (name == L"align") {
        UINT horizontal = DT_LEFT;
        UINT vertical = textStyle_ & (DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (value.find(L"center") != std::wstring::npos) horizontal = DT_CENTER;
        if (value.find(L"right") != std::wstring::npos) horizontal = DT_RIGHT;
        if (value.find(L"top") != std::wstring::npos) vertical = DT_TOP;
        if (value.find(L"vcenter") != std::wstring::npos) vertical = DT_VCENTER;
        if (value.find(L"bottom") != std::wstring::npos) vertical = DT_BOTTOM;
        SetTextStyle(horizontal | vertical);
    } else if (name == L"valign") {
        UINT vertical = value == L"top" ? DT_TOP : value == L"bottom" ? DT_BOTTOM : DT_VCENTER;
        SetTextStyle((textStyle_ & (DT_LEFT | DT_CENTER | DT_RIGHT)) | vertical);
    } else if (name == L"textpadding") {
        if (SkinValues::ParseRect(value, rc)) SetTextPadding(rc);
    } else if (name == L"wordbreak" || name == L"multiline") {
        if (SkinValues::ParseBool(value, flag)) SetWordBreak(flag);
    } else if (name == L"disabledtextcolor") {
        if (SkinValues::ParseColor(value, color)) SetDisabledTextColor(color);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CLabelUI::PaintText(HDC hdc)
{
    DrawLabelText(hdc, IsEnabled() ? textColor_ : disabledTextColor_);
}

void CLabelUI::DrawLabelText(HDC hdc, DWORD color)
{
    std::wstring text = GetText();
    if (text.empty() || !manager_) return;
    RECT rc = {pos_.left + textPadding_.left, pos_.top + textPadding_.top, pos_.right - textPadding_.right,
               pos_.bottom - textPadding_.bottom};
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    HGDIOBJ oldFont = SelectObject(hdc, manager_->GetFont(font_));
    SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, SkinValues::ToColorRef((color >> 24) ? color : 0xFF000000));
    UINT horizontal = textStyle_ & (DT_LEFT | DT_CENTER | DT_RIGHT);
    UINT vertical = textStyle_ & (DT_TOP | DT_VCENTER | DT_BOTTOM);
    if (wordBreak_) {
        // DrawText centres only single lines: measure the wrapped text and move it.
        RECT measure = rc;
        DrawTextW(hdc, text.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | horizontal);
        int height = measure.bottom - measure.top;
        if (height < rc.bottom - rc.top) {
            if (vertical == DT_VCENTER) rc.top += (rc.bottom - rc.top - height) / 2;
            else if (vertical == DT_BOTTOM) rc.top = rc.bottom - height;
        }
        DrawTextW(hdc, text.c_str(), -1, &rc, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | horizontal);
    } else {
        DrawTextW(hdc, text.c_str(), -1, &rc, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | horizontal | vertical);
    }
    SelectObject(hdc, oldFont);
}
