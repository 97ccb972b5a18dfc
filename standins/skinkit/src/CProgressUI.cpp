#include "CProgressUI.h"

#include <oleacc.h>

#include "CPaintManagerUI.h"
#include "SkinValues.h"

const wchar_t* CProgressUI::GetClass() const
{
    return L"Progress";
}

void CProgressUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    int number;
    bool flag;
    DWORD color;
    if (name == L"min") {
        if (SkinValues::ParseInt(value, number))
            SetMinValue(number);
    } else if (name == L"max") {
        if (SkinValues::ParseInt(value, number))
            SetMaxValue(number);
    } else if (name == L"value") {
        if (SkinValues::ParseInt(value, number))
            SetValue(number);
    } else if (name == L"hor") {
        if (SkinValues::ParseBool(value, flag))
            SetHorizontal(flag);
    } else if (name == L"foreimage")
        SetForeImage(value);
    else if (name == L"forecolor") {
        if (SkinValues::ParseColor(value, color))
            SetForeColor(color);
    } else
        CLabelUI::SetAttribute(name, value);
}

void CProgressUI::SetMinValue(int value)
{
    min_ = value;
    if (max_ < min_)
        max_ = min_;
    SetValue(value_);
    Invalidate();
}

void CProgressUI::SetMaxValue(int value)
{
    max_ = value;
    if (min_ > max_)
        min_ = max_;
    SetValue(value_);
    Invalidate();
}

void CProgressUI::SetValue(int value)
{
    if (value < min_)
        value = min_;
    if (value > max_)
        value = max_;
    if (value_ == value)
        return;
    value_ = value;
    Invalidate();
    if (manager_)
        manager_->NotifyAccessible(EVENT_OBJECT_VALUECHANGE, this);
}

int CProgressUI::GetAccessibleRole() const
{
    return ROLE_SYSTEM_PROGRESSBAR;
}

std::wstring CProgressUI::GetAccessibleValue() const
{
    const long long span = static_cast<long long>(max_) - min_;
    const long long percent = span > 0 ? (static_cast<long long>(value_) - min_) * 100 / span : 0;
    return std::to_wstring(percent) + L"%";
}

void CProgressUI::SetHorizontal(bool horizontal)
{
    horizontal_ = horizontal;
    Invalidate();
}

void CProgressUI::SetForeImage(const std::wstring& image)
{
    foreImage_ = image;
    Invalidate();
}

void CProgressUI::SetForeColor(DWORD argb)
{
    foreColor_ = argb;
    Invalidate();
}

void CProgressUI::PaintStatusImage(HDC hdc)
{
    if (max_ <= min_)
        return;
    long long span = max_ - min_;
    RECT filled = pos_;
    if (horizontal_) {
        filled.right = pos_.left + static_cast<LONG>((pos_.right - pos_.left) * (value_ - min_) / span);
    } else {
        filled.top = pos_.bottom - static_cast<LONG>((pos_.bottom - pos_.top) * (value_ - min_) / span);
    }
    if (filled.right <= filled.left || filled.bottom <= filled.top)
        return;
    if (!foreImage_.empty() && DrawImage(hdc, foreImage_, &filled))
        return;
    HBRUSH brush = CreateSolidBrush(SkinValues::ToColorRef(foreColor_));
    FillRect(hdc, &filled, brush);
    DeleteObject(brush);
}
