#include "CHorizontalLayoutUI.h"

#include <algorithm>
#include <vector>

const wchar_t* CHorizontalLayoutUI::GetClass() const
{
    return L"HorizontalLayout";
}

int CHorizontalLayoutUI::LayoutChildren(RECT rc)
{
    SIZE available = {rc.right - rc.left, rc.bottom - rc.top};
    std::vector<CControlUI*> shown;
    for (CControlUI* item : items_) {
        if (item->IsVisible()) shown.push_back(item);
    }
    int fixed = 0, flexible = 0;
    std::vector<SIZE> sizes;
    for (CControlUI* item : shown) {
        SIZE size = item->EstimateSize(available);
        RECT padding = item->GetPadding();
        fixed += padding.left + padding.right;
        if (size.cx > 0) fixed += size.cx;
        else ++flexible;
        sizes.push_back(size);
    }
    if (shown.size() > 1) fixed += childPadding_ * static_cast<int>(shown.size() - 1);
    int rest = std::max(0, static_cast<int>(available.cx) - fixed);
    int x = rc.left;
    int flexibleLeft = flexible;
    for (size_t i = 0; i < shown.size(); ++i) {
        CControlUI* item = shown[i];
        RECT padding = item->GetPadding();
        int width = sizes[i].cx;
        if (width <= 0) {
            width = flexibleLeft > 0 ? rest / flexibleLeft : 0;
            rest -= width;
            --flexibleLeft;
            width = std::max(width, item->GetMinWidth());
        }
        int room = available.cy - padding.top - padding.bottom;
        int height = sizes[i].cy > 0 ? std::min(static_cast<int>(sizes[i].cy), room) : room;
        int top = rc.top + padding.top + (room - height) / 2;
        x += padding.left;
        RECT place = {x, top, x + width, top + height};
        item->SetPos(place);
        x += width + padding.right + childPadding_;
    }
    return available.cy;
}
