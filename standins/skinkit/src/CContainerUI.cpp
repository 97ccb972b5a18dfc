#include "CContainerUI.h"

#include <algorithm>

#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "SkinValues.h"

namespace {
const int kDefaultScrollBarWidth = 10;
}

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI()
{
    deleting_ = true;
    for (CControlUI* item : items_)
        delete item;
    items_.clear();
    delete verticalScrollBar_;
}

const wchar_t* CContainerUI::GetClass() const
{
    return L"Container";
}

void CContainerUI::SetAttribute(const std::wstring& name, const std::wstring& value)
{
    RECT rc;
    int number;
    bool flag;
    if (name == L"inset") {
        if (SkinValues::ParseRect(value, rc))
            SetInset(rc);
    } else if (name == L"childpadding") {
        if (SkinValues::ParseInt(value, number))
            SetChildPadding(number);
    } else if (name == L"vscrollbar") {
        if (SkinValues::ParseBool(value, flag))
            EnableScrollBar(flag);
    } else
        CControlUI::SetAttribute(name, value);
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent)
{
    CControlUI::SetManager(manager, parent);
    for (CControlUI* item : items_)
        item->SetManager(manager, this);
    if (verticalScrollBar_)
        verticalScrollBar_->SetManager(manager, this);
}

bool CContainerUI::Add(CControlUI* control)
{
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI* control, int index)
{
    if (!control || index < 0 || index > static_cast<int>(items_.size()))
        return false;
    if (std::find(items_.begin(), items_.end(), control) != items_.end())
        return false;
    items_.insert(items_.begin() + index, control);
    control->SetManager(manager_, this);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* control)
{
    auto found = std::find(items_.begin(), items_.end(), control);
    if (found == items_.end())
        return false;
    items_.erase(found);
    delete control;
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll()
{
    std::vector<CControlUI*> items;
    items.swap(items_);
    for (CControlUI* item : items)
        delete item;
    NeedUpdate();
}

CControlUI* CContainerUI::GetItemAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return items_[index];
}

int CContainerUI::GetItemIndex(CControlUI* control) const
{
    auto found = std::find(items_.begin(), items_.end(), control);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void CContainerUI::SetInset(RECT inset)
{
    inset_ = inset;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding)
{
    childPadding_ = padding;
    NeedUpdate();
}

void CContainerUI::EnableScrollBar(bool enableVertical)
{
    if (enableVertical && !verticalScrollBar_) {
        verticalScrollBar_ = new CScrollBarUI();
        verticalScrollBar_->SetOwner(this);
        verticalScrollBar_->SetFixedWidth(kDefaultScrollBarWidth);
        verticalScrollBar_->SetManager(manager_, this);
    } else if (!enableVertical && verticalScrollBar_) {
        delete verticalScrollBar_;
        verticalScrollBar_ = nullptr;
    }
    NeedUpdate();
}

int CContainerUI::GetScrollPos() const
{
    return verticalScrollBar_ ? verticalScrollBar_->GetScrollPos() : 0;
}

void CContainerUI::SetScrollPos(int pos)
{
    if (!verticalScrollBar_)
        return;
    if (verticalScrollBar_->GetScrollPos() != pos) {
        verticalScrollBar_->SetScrollPos(pos); // comes back here with the kept value
        return;
    }
    SetPos(pos_);
    Invalidate();
}

RECT CContainerUI::InnerRect() const
{
    const RECT inset = GetInset();
    RECT rc = {pos_.left + inset.left, pos_.top + inset.top, pos_.right - inset.right, pos_.bottom - inset.bottom};
    if (verticalScrollBar_ && verticalScrollBar_->IsVisible())
        rc.right -= verticalScrollBar_->GetFixedWidth();
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

void CContainerUI::SetPos(RECT rc)
{
    CControlUI::SetPos(rc);
    if (!verticalScrollBar_) {
        LayoutChildren(InnerRect());
        return;
    }
    // Lay out once without the bar; when the content does not fit, make room for it.
    verticalScrollBar_->SetVisible(false);
    // Measured with the bar hidden, so this is the full width.
    RECT inner = InnerRect();
    int height = inner.bottom - inner.top;
    int content = LayoutChildren(inner);
    if (content > height) {
        verticalScrollBar_->SetVisible(true);
        inner = InnerRect();
        RECT moved = inner;
        // With a height of 100, content of 250 and a stored position of 180, pos is min(180, 150)
        // = 150, so the children start 150 above the inner top and the last one ends at the bottom
        // edge.
        int pos = std::min(verticalScrollBar_->GetScrollPos(), std::max(0, content - height));
        moved.top -= pos;
        moved.bottom -= pos;
        // Laid out again because the bar has narrowed the area, which may change the content
        // height; the range comes from this second result.
        content = LayoutChildren(moved);
        verticalScrollBar_->SetScrollRange(std::max(0, content - height));
        RECT bar = {inner.right, inner.top, inner.right + verticalScrollBar_->GetFixedWidth(), inner.bottom};
        verticalScrollBar_->SetPos(bar);
    } else {
        verticalScrollBar_->SetScrollRange(0);
    }
}

int CContainerUI::LayoutChildren(RECT rc)
{
    int height = 0;
    for (CControlUI* item : items_) {
        if (!item->IsVisible())
            continue;
        RECT padding = item->GetPadding();
        RECT place = {rc.left + padding.left, rc.top + padding.top, rc.right - padding.right,
                      rc.bottom - padding.bottom};
        item->SetPos(place);
        height = std::max(height, static_cast<int>(rc.bottom - rc.top));
    }
    return height;
}

void CContainerUI::DoEvent(TEventUI& event)
{
    // Wheel events go to the bar only while it is showing; otherwise they take the base class's
    // path like other events.
    if (event.Type == UIEVENT_SCROLLWHEEL && verticalScrollBar_ && verticalScrollBar_->IsVisible()) {
        verticalScrollBar_->DoEvent(event);
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::DoPaint(HDC hdc, const RECT& rcPaint)
{
    RECT overlap;
    if (!IntersectRect(&overlap, &rcPaint, &pos_))
        return;
    CControlUI::DoPaint(hdc, rcPaint);
    RECT inner = InnerRect();
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, inner.left, inner.top, inner.right, inner.bottom);
    for (CControlUI* item : items_) {
        if (!item->IsVisible())
            continue;
        RECT itemPos = item->GetPos();
        if (IntersectRect(&overlap, &itemPos, &inner))
            item->DoPaint(hdc, rcPaint);
    }
    RestoreDC(hdc, saved);
    if (verticalScrollBar_ && verticalScrollBar_->IsVisible())
        verticalScrollBar_->DoPaint(hdc, rcPaint);
}

CControlUI* CContainerUI::FindControl(const std::wstring& name)
{
    if (name_ == name)
        return this;
    for (CControlUI* item : items_) {
        if (CControlUI* found = item->FindControl(name))
            return found;
    }
    return nullptr;
}

CControlUI* CContainerUI::FindControlAt(POINT pt)
{
    if (!visible_ || !PtInRect(&pos_, pt))
        return nullptr;
    if (verticalScrollBar_ && verticalScrollBar_->IsVisible()) {
        if (CControlUI* bar = verticalScrollBar_->FindControlAt(pt))
            return bar;
    }
    RECT inner = InnerRect();
    if (PtInRect(&inner, pt)) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (CControlUI* found = (*it)->FindControlAt(pt))
                return found;
        }
    }
    return this;
}
