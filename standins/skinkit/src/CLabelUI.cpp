#include "CLabelUI.h"

#include <oleacc.h>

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
        // Words such as "left vcenter"; "vcenter" is not "center".
        UINT horizontal = DT_LEFT;
        UINT vertical = textStyle_ & (DT_TOP | DT_VCENTER | DT_BOTTOM);
        size_t start = 0;
        while (start < value.size()) {
            size_t end = value.find_first_of(L" ,", start);
            std::wstring word = value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (word == L"left")
                horizontal = DT_LEFT;
            else if (word == L"center")
                horizontal = DT_CENTER;
            else if (word == L"right")
                horizontal = DT_RIGHT;
            else if (word == L"top")
                vertical = DT_TOP;
            else if (word == L"vcenter")
                vertical = DT_VCENTER;
            else if (word == L"bottom")
                vertical = DT_BOTTOM;
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
        SetTextStyle(horizontal | vertical);
    } else if (name == L"valign") {
        UINT vertical = value == L"top" ? DT_TOP : value == L"bottom" ? DT_BOTTOM : DT_VCENTER;
        SetTextStyle((textStyle_ & (DT_LEFT | DT_CENTER | DT_RIGHT)) | vertical);
    } else if (name == L"textpadding") {
        if (SkinValues::ParseRect(value, rc))
            SetTextPadding(rc);
    } else if (name == L"wordbreak" || name == L"multiline") {
        if (SkinValues::ParseBool(value, flag))
            SetWordBreak(flag);
    } else if (name == L"disabledtextcolor") {
        if (SkinValues::ParseColor(value, color))
            SetDisabledTextColor(color);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

SIZE CLabelUI::MeasureText(int width) const
{
    SIZE size = {0, 0};
    const std::wstring text = GetText();
    if (text.empty() || !manager_)
        return size;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, manager_->GetFont(font_));
    RECT rc = {0, 0, width > 0 ? width : 1, 0};
    // DT_EDITCONTROL: a word longer than the line (a path) is broken too.
    UINT format = DT_CALCRECT | DT_NOPREFIX | (wordBreak_ ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE);
    DrawTextW(dc, text.c_str(), -1, &rc, format);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

bool CLabelUI::ShowsWholeText() const
{
    const RECT padding = GetTextPadding();
    const int width = (pos_.right - pos_.left) - padding.left - padding.right;
    const int height = (pos_.bottom - pos_.top) - padding.top - padding.bottom;
    const SIZE needed = MeasureText(width);
    return wordBreak_ ? needed.cy <= height : needed.cx <= width;
}

int CLabelUI::GetAccessibleRole() const
{
    return GetAccessibleName().empty() ? 0 : ROLE_SYSTEM_STATICTEXT;
}

DWORD CLabelUI::GetAccessibleState() const
{
    return CControlUI::GetAccessibleState() | STATE_SYSTEM_READONLY;
}

void CLabelUI::PaintText(HDC hdc)
{
    DrawLabelText(hdc, IsEnabled() ? textColor_ : disabledTextColor_);
}

void CLabelUI::DrawLabelText(HDC hdc, DWORD color)
{
    std::wstring text = GetText();
    if (text.empty() || !manager_)
        return;
    const RECT padding = GetTextPadding();
    RECT rc = {pos_.left + padding.left, pos_.top + padding.top, pos_.right - padding.right,
               pos_.bottom - padding.bottom};
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    HGDIOBJ oldFont = SelectObject(hdc, manager_->GetFont(font_));
    SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, SkinValues::ToColorRef((color >> 24) ? color : 0xFF000000));
    UINT horizontal = textStyle_ & (DT_LEFT | DT_CENTER | DT_RIGHT);
    UINT vertical = textStyle_ & (DT_TOP | DT_VCENTER | DT_BOTTOM);
    if (wordBreak_) {
        // DrawText centres only single lines: measure the wrapped text and move it.
        RECT measure = rc;
        DrawTextW(hdc, text.c_str(), -1, &measure,
                  DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | horizontal);
        int height = measure.bottom - measure.top;
        if (height < rc.bottom - rc.top) {
            if (vertical == DT_VCENTER)
                rc.top += (rc.bottom - rc.top - height) / 2;
            else if (vertical == DT_BOTTOM)
                rc.top = rc.bottom - height;
        }
        DrawTextW(hdc, text.c_str(), -1, &rc,
                  DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_END_ELLIPSIS | horizontal);
    } else {
        DrawTextW(hdc, text.c_str(), -1, &rc, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | horizontal | vertical);
    }
    SelectObject(hdc, oldFont);
}
