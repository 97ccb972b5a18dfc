#include "CVerticalLayoutUI.h"

#include <algorithm>
#include <vector>

const wchar_t* CVerticalLayoutUI::GetClass() const
{
    return L"VerticalLayout";
}

int CVerticalLayoutUI::LayoutChildren(RECT rc)
{
    SIZE available = {rc.right - rc.left, rc.bottom - rc.top};
    std::vector<CControlUI*> shown;
    for (CControlUI* item : items_) {
        if (item->IsVisible()) shown.push_back(item);
    }
    // Fixed heights and paddings first; the flexible children share the rest.
    int fixed = 0, flexible = 0;
    std::vector<SIZE> sizes;
    for (CControlUI* item : shown) {
        SIZE size = item->EstimateSize(available);
        RECT padding = item->GetPadding();
        fixed += padding.top + padding.bottom;
        if (size.cy > 0) fixed += size.cy;
        else ++flexible;
        sizes.push_back(size);
    }
    if (shown.size() > 1) fixed += childPadding_ * static_cast<int>(shown.size() - 1);
    int rest = std::max(0, static_cast<int>(available.cy) - fixed);
    int y = rc.top;
    int flexibleLeft = flexible;
    for (size_t i = 0; i < shown.size(); ++i) {
        CControlUI* item = shown[i];
        RECT padding = item->GetPadding();
        int height = sizes[i].cy;
        if (height <= 0) {
            height = flexibleLeft > 0 ? rest / flexibleLeft : 0;
            rest -= height;
            --flexibleLeft;
            height = std::max(height, item->GetMinHeight());
        }
        int width = sizes[i].cx > 0 ? sizes[i].cx
                                    : std::max(static_cast<int>(available.cx - padding.left - padding.right),
                                               item->GetMinWidth());
        y += padding.top;
        RECT place = {rc.left + padding.left, y, rc.left + padding.left + width, y + height};
        item->SetPos(place);
        y += height + padding.bottom + childPadding_;
    }
    if (!shown.empty()) y -= childPadding_;
    return y - rc.top;
}
