#include "CControlUI.h"

#include <oleacc.h>

#include "CPaintManagerUI.h"
#include "SkinImage.h"
#include "SkinValues.h"

CControlUI::CControlUI() = default;

CControlUI::~CControlUI()
{
    if (manager_)
        manager_->ReleaseControl(this);
}

const wchar_t* CControlUI::GetClass() const
{
    return L"Control";
}

void CControlUI::SetText(const std::wstring& text)
{
    if (text_ == text)
        return;
    text_ = text;
    Invalidate();
    if (manager_)
        manager_->NotifyAccessible(EVENT_OBJECT_NAMECHANGE, this);
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent)
{
    manager_ = manager;
    parent_ = parent;
}

void CControlUI::SetPos(RECT rc)
{
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    pos_ = rc;
}

void CControlUI::SetPadding(RECT padding)
{
    padding_ = padding;
    NeedUpdate();
}

void CControlUI::SetFixedWidth(int width)
{
    fixedWidth_ = width < 0 ? 0 : width;
    NeedUpdate();
}

void CControlUI::SetFixedHeight(int height)
{
    fixedHeight_ = height < 0 ? 0 : height;
    NeedUpdate();
}

void CControlUI::SetMinWidth(int width)
{
    minWidth_ = width < 0 ? 0 : width;
    NeedUpdate();
}

void CControlUI::SetMinHeight(int height)
{
    minHeight_ = height < 0 ? 0 : height;
    NeedUpdate();
}

int CControlUI::Scaled(int value) const
{
    return manager_ ? manager_->Scale(value) : value;
}

RECT CControlUI::Scaled(RECT rc) const
{
    return {Scaled(rc.left), Scaled(rc.top), Scaled(rc.right), Scaled(rc.bottom)};
}

RECT CControlUI::GetPadding() const
{
    return Scaled(padding_);
}

int CControlUI::GetFixedWidth() const
{
    return Scaled(fixedWidth_);
}

int CControlUI::GetFixedHeight() const
{
    return Scaled(fixedHeight_);
}

int CControlUI::GetMinWidth() const
{
    return Scaled(minWidth_);
}

int CControlUI::GetMinHeight() const
{
    return Scaled(minHeight_);
}

int CControlUI::GetBorderSize() const
{
    return Scaled(borderSize_);
}

SIZE CControlUI::EstimateSize(SIZE)
{
    SIZE size = {GetFixedWidth(), GetFixedHeight()};
    if (size.cx && size.cx < GetMinWidth())
        size.cx = GetMinWidth();
    if (size.cy && size.cy < GetMinHeight())
        size.cy = GetMinHeight();
    return size;
}

void CControlUI::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    NeedUpdate();
}

void CControlUI::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD argb)
{
    bkColor_ = argb;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD argb)
{
    borderColor_ = argb;
    Invalidate();
}

void CControlUI::SetBorderSize(int size)
{
    borderSize_ = size < 0 ? 0 : size;
    Invalidate();
}

void CControlUI::SetBkImage(const std::wstring& image)
{
    bkImage_ = image;
    Invalidate();
}

void CControlUI::SetFont(int index)
{
    font_ = index;
    Invalidate();
}

void CControlUI::SetTextColor(DWORD argb)
{
    textColor_ = argb;
    Invalidate();
}

void CControlUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    RECT rc;
    int number;
    DWORD color;
    bool flag;
    if (name == L"name")
        SetName(value);
    else if (name == L"text")
        SetText(value);
    else if (name == L"tooltip")
        SetToolTip(value);
    else if (name == L"userdata")
        SetUserData(value);
    else if (name == L"padding") {
        if (SkinValues::ParseRect(value, rc))
            SetPadding(rc);
    } else if (name == L"width") {
        if (SkinValues::ParseInt(value, number))
            SetFixedWidth(number);
    } else if (name == L"height") {
        if (SkinValues::ParseInt(value, number))
            SetFixedHeight(number);
    } else if (name == L"minwidth") {
        if (SkinValues::ParseInt(value, number))
            SetMinWidth(number);
    } else if (name == L"minheight") {
        if (SkinValues::ParseInt(value, number))
            SetMinHeight(number);
    } else if (name == L"visible") {
        if (SkinValues::ParseBool(value, flag))
            SetVisible(flag);
    } else if (name == L"enabled") {
        if (SkinValues::ParseBool(value, flag))
            SetEnabled(flag);
    } else if (name == L"bkcolor") {
        if (SkinValues::ParseColor(value, color))
            SetBkColor(color);
    } else if (name == L"bordercolor") {
        if (SkinValues::ParseColor(value, color))
            SetBorderColor(color);
    } else if (name == L"bordersize") {
        if (SkinValues::ParseInt(value, number))
            SetBorderSize(number);
    } else if (name == L"bkimage")
        SetBkImage(value);
    else if (name == L"font") {
        if (SkinValues::ParseInt(value, number))
            SetFont(number);
    } else if (name == L"textcolor") {
        if (SkinValues::ParseColor(value, color))
            SetTextColor(color);
    } else if (name == L"tabstop") {
        if (SkinValues::ParseBool(value, flag))
            SetTabStop(flag);
    }
}

bool CControlUI::IsShown() const
{
    for (const CControlUI* control = this; control; control = control->parent_) {
        if (!control->visible_)
            return false;
    }
    return true;
}

bool CControlUI::IsTabStop() const
{
    const bool stop = tabStop_ < 0 ? IsTabStopByDefault() : tabStop_ != 0;
    return stop && enabled_ && IsShown();
}

bool CControlUI::IsFocused() const
{
    return manager_ && manager_->GetFocus() == this;
}

bool CControlUI::DoKey(UINT)
{
    return false;
}

RECT CControlUI::GetFocusRect(HDC) const
{
    RECT rc = pos_;
    InflateRect(&rc, -Scaled(2), -Scaled(2));
    return rc;
}

void CControlUI::OnFocusFrom(CControlUI*) {}

int CControlUI::GetAccessibleRole() const
{
    return 0;
}

std::wstring CControlUI::GetAccessibleName() const
{
    const std::wstring text = GetText();
    return text.empty() ? toolTip_ : text;
}

std::wstring CControlUI::GetAccessibleValue() const
{
    return std::wstring();
}

DWORD CControlUI::GetAccessibleState() const
{
    DWORD state = 0;
    if (!enabled_)
        state |= STATE_SYSTEM_UNAVAILABLE;
    if (IsTabStop())
        state |= STATE_SYSTEM_FOCUSABLE;
    if (IsFocused())
        state |= STATE_SYSTEM_FOCUSED;
    return state;
}

std::wstring CControlUI::GetAccessibleDescription() const
{
    return toolTip_ == GetAccessibleName() ? std::wstring() : toolTip_;
}

std::wstring CControlUI::GetAccessibleAction() const
{
    return std::wstring();
}

bool CControlUI::DoAccessibleAction()
{
    return false;
}

bool CControlUI::ApplyAttributeList(const std::wstring& list)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    if (!SkinValues::ParseAttributeList(list, pairs))
        return false;
    for (const auto& pair : pairs)
        SetAttribute(pair.first, pair.second);
    return true;
}

CControlUI* CControlUI::FindControl(const std::wstring& name)
{
    return name_ == name ? this : nullptr;
}

CControlUI* CControlUI::FindControlAt(POINT pt)
{
    // PtInRect leaves out the right and bottom edges, so neighbours that share an edge do not both
    // match. A disabled control is still found; the manager checks IsEnabled on a press.
    return visible_ && PtInRect(&pos_, pt) ? this : nullptr;
}

void CControlUI::Invalidate()
{
    if (manager_)
        manager_->Invalidate(pos_);
}

void CControlUI::NeedUpdate()
{
    if (manager_) {
        manager_->NeedUpdate();
        manager_->Invalidate(pos_);
    }
}

void CControlUI::DoEvent(TEventUI& event)
{
    // Controls that do not use an event pass it to their parent (the wheel scrolls
    // the container under the mouse).
    if (parent_ && event.Type == UIEVENT_SCROLLWHEEL)
        parent_->DoEvent(event);
}

void CControlUI::DoPaint(HDC hdc, const RECT& rcPaint)
{
    RECT overlap;
    if (!IntersectRect(&overlap, &rcPaint, &pos_))
        return;
    PaintBkColor(hdc);
    PaintBkImage(hdc);
    PaintStatusImage(hdc);
    PaintText(hdc);
    PaintBorder(hdc);
}

void CControlUI::PaintBkColor(HDC hdc)
{
    if ((bkColor_ >> 24) == 0)
        return;
    HBRUSH brush = CreateSolidBrush(SkinValues::ToColorRef(bkColor_));
    FillRect(hdc, &pos_, brush);
    DeleteObject(brush);
}

void CControlUI::PaintBkImage(HDC hdc)
{
    if (!bkImage_.empty())
        DrawImage(hdc, bkImage_);
}

void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

void CControlUI::PaintBorder(HDC hdc)
{
    const int border = GetBorderSize();
    if (border <= 0 || (borderColor_ >> 24) == 0)
        return;
    HBRUSH brush = CreateSolidBrush(SkinValues::ToColorRef(borderColor_));
    for (int i = 0; i < border; ++i) {
        RECT rc = {pos_.left + i, pos_.top + i, pos_.right - i, pos_.bottom - i};
        if (rc.right <= rc.left || rc.bottom <= rc.top)
            break;
        FrameRect(hdc, &rc, brush);
    }
    DeleteObject(brush);
}

bool CControlUI::DrawImage(HDC hdc, const std::wstring& image, const RECT* rc)
{
    if (!manager_)
        return false;
    SkinValues::ImageDescriptor d;
    if (!SkinValues::ParseImage(image, d))
        return false;
    int percent = 100;
    SkinImage* picture = manager_->GetImage(d.file, &percent);
    if (!picture)
        return false;
    RECT area = rc ? *rc : pos_;
    RECT dest = area;
    if (d.hasDest) {
        const RECT offsets = Scaled(d.dest);
        dest = {area.left + offsets.left, area.top + offsets.top, area.left + offsets.right, area.top + offsets.bottom};
    }
    // A source part is given in the plain picture's pixels; a picture drawn for a
    // higher DPI has more of them.
    RECT source = {0, 0, picture->Width(), picture->Height()};
    if (d.hasSource)
        source = {MulDiv(d.source.left, percent, 100), MulDiv(d.source.top, percent, 100),
                  MulDiv(d.source.right, percent, 100), MulDiv(d.source.bottom, percent, 100)};
    picture->Draw(hdc, dest, source);
    return true;
}
