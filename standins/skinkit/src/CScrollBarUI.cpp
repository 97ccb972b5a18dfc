#include "CScrollBarUI.h"

#include "CContainerUI.h"
#include "SkinValues.h"

const wchar_t* CScrollBarUI::GetClass() const
{
    return L"ScrollBar";
}

void CScrollBarUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    DWORD color;
    int number;
    if (name == L"thumbcolor") {
        if (SkinValues::ParseColor(value, color))
            SetThumbColor(color);
    } else if (name == L"linesize") {
        if (SkinValues::ParseInt(value, number) && number > 0)
            lineSize_ = number;
    } else
        CControlUI::SetAttribute(name, value);
}

void CScrollBarUI::SetScrollRange(int range)
{
    range_ = range < 0 ? 0 : range;
    if (scrollPos_ > range_)
        SetScrollPos(range_);
    Invalidate();
}

void CScrollBarUI::SetScrollPos(int pos)
{
    if (pos > range_)
        pos = range_;
    if (pos < 0)
        pos = 0;
    if (pos == scrollPos_)
        return;
    scrollPos_ = pos;
    if (owner_)
        owner_->SetScrollPos(pos);
    Invalidate();
}

RECT CScrollBarUI::GetThumbRect() const
{
    RECT thumb = pos_;
    int track = pos_.bottom - pos_.top;
    int page = track; // the visible height equals the bar's length
    if (track <= 0)
        return thumb;
    int length = static_cast<int>(static_cast<long long>(track) * page / (page + range_));
    const int shortest = Scaled(12);
    if (length < shortest)
        length = track < shortest ? track : shortest;
    int travel = track - length;
    int top = range_ > 0 ? static_cast<int>(static_cast<long long>(travel) * scrollPos_ / range_) : 0;
    thumb.top = pos_.top + top;
    thumb.bottom = thumb.top + length;
    return thumb;
}

void CScrollBarUI::DoEvent(TEventUI& event)
{
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
        RECT thumb = GetThumbRect();
        if (PtInRect(&thumb, event.ptMouse)) {
            dragging_ = true;
            dragStartY_ = event.ptMouse.y;
            dragStartPos_ = scrollPos_;
        } else {
            int page = pos_.bottom - pos_.top;
            SetScrollPos(scrollPos_ + (event.ptMouse.y < thumb.top ? -page : page));
        }
        break;
    }
    case UIEVENT_MOUSEMOVE:
        if (dragging_) {
            RECT thumb = GetThumbRect();
            int travel = (pos_.bottom - pos_.top) - (thumb.bottom - thumb.top);
            if (travel > 0) {
                long long moved = static_cast<long long>(event.ptMouse.y - dragStartY_) * range_ / travel;
                SetScrollPos(dragStartPos_ + static_cast<int>(moved));
            }
        }
        break;
    case UIEVENT_BUTTONUP: dragging_ = false; break;
    case UIEVENT_SCROLLWHEEL:
        SetScrollPos(scrollPos_ + (static_cast<short>(HIWORD(event.wParam)) > 0 ? -GetLineSize() : GetLineSize()));
        break;
    default: CControlUI::DoEvent(event);
    }
}

void CScrollBarUI::PaintStatusImage(HDC hdc)
{
    if ((bkColor_ >> 24) == 0) {
        HBRUSH track = CreateSolidBrush(RGB(240, 240, 240));
        FillRect(hdc, &pos_, track);
        DeleteObject(track);
    }
    RECT thumb = GetThumbRect();
    InflateRect(&thumb, -1, 0);
    HBRUSH brush = CreateSolidBrush(SkinValues::ToColorRef(thumbColor_));
    FillRect(hdc, &thumb, brush);
    DeleteObject(brush);
}
