/*
 * Places the visible controls one after another in a row or column, in two passes. The first adds
 * up paddings, gaps and fixed lengths and counts the controls without a length of their own; the
 * second divides the remaining space among those and sets every position. Axis maps along and
 * across to x and y, so both directions share the code. The result is the length used, which can
 * exceed the rectangle.
 */
#include "StackLayout.h"

#include <algorithm>

#include "CControlUI.h"

namespace {

// One direction of a rectangle or size: along (the stacking direction) or across.
struct Axis {
    bool vertical;
    LONG Along(SIZE s) const { return vertical ? s.cy : s.cx; }
    LONG Across(SIZE s) const { return vertical ? s.cx : s.cy; }
    LONG Before(const RECT& r) const { return vertical ? r.top : r.left; }
    LONG After(const RECT& r) const { return vertical ? r.bottom : r.right; }
    LONG CrossBefore(const RECT& r) const { return vertical ? r.left : r.top; }
    LONG CrossAfter(const RECT& r) const { return vertical ? r.right : r.bottom; }
    int MinAlong(const CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
    int MinAcross(const CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
    RECT Make(LONG along, LONG across, LONG alongLength, LONG acrossLength) const
    {
        return vertical ? RECT{across, along, across + acrossLength, along + alongLength}
                        : RECT{along, across, along + alongLength, across + acrossLength};
    }
};

} // namespace

int StackLayout(const std::vector<CControlUI*>& items, RECT rc, int childPadding, bool vertical)
{
    const Axis axis{vertical};
    const SIZE available = {rc.right - rc.left, rc.bottom - rc.top};
    std::vector<CControlUI*> shown;
    for (CControlUI* item : items) {
        if (item->IsVisible())
            shown.push_back(item);
    }
    int fixed = 0, flexible = 0;
    std::vector<SIZE> sizes;
    for (CControlUI* item : shown) {
        SIZE size = item->EstimateSize(available);
        RECT padding = item->GetPadding();
        fixed += axis.Before(padding) + axis.After(padding);
        // An estimate of zero or less along the stack marks the control as flexible.
        if (axis.Along(size) > 0)
            fixed += axis.Along(size);
        else
            ++flexible;
        sizes.push_back(size);
    }
    if (shown.size() > 1)
        fixed += childPadding * static_cast<int>(shown.size() - 1);
    // Clamped so that flexible controls get zero, not a negative length, when the fixed parts
    // already overflow.
    int rest = std::max(0, static_cast<int>(axis.Along(available)) - fixed);
    LONG at = axis.Before(rc);
    for (size_t i = 0; i < shown.size(); ++i) {
        CControlUI* item = shown[i];
        RECT padding = item->GetPadding();
        int length = axis.Along(sizes[i]);
        if (length <= 0) {
            // Dividing what is left by the controls still waiting hands out the rounding remainder
            // too: 100 among three gives 33, 33 and 34.
            length = flexible > 0 ? rest / flexible : 0;
            rest -= length;
            --flexible;
            // Raised only after rest was reduced by the plain share, so a minimum lengthens the
            // stack instead of shrinking later controls.
            length = std::max(length, axis.MinAlong(item));
        }
        const int room = axis.Across(available) - axis.CrossBefore(padding) - axis.CrossAfter(padding);
        const int wanted = axis.Across(sizes[i]);
        int across, offset = 0;
        if (vertical) {
            // A column keeps a wanted width even beyond the room. A row caps the height and
            // centres it: 20 wanted in a room of 40 gives an offset of 10.
            across = wanted > 0 ? wanted : std::max(room, axis.MinAcross(item));
        } else {
            across = wanted > 0 ? std::min(wanted, room) : room;
            offset = (room - across) / 2;
        }
        at += axis.Before(padding);
        item->SetPos(axis.Make(at, axis.CrossBefore(rc) + axis.CrossBefore(padding) + offset, length, across));
        at += length + axis.After(padding) + childPadding;
    }
    // The loop also adds a gap behind the last control, which is taken back here.
    if (!shown.empty())
        at -= childPadding;
    return at - axis.Before(rc);
}
