#include "SkinFocusChain.h"

#include <algorithm>

#include "CContainerUI.h"
#include "CControlUI.h"

namespace {

void Collect(CControlUI* control, std::vector<CControlUI*>& stops)
{
    if (!control || !control->IsVisible())
        return;
    if (control->IsTabStop()) {
        stops.push_back(control);
        return;
    }
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i)
            Collect(container->GetItemAt(i), stops);
    }
}

} // namespace

std::vector<CControlUI*> SkinFocusChain::TabStops(CControlUI* root)
{
    std::vector<CControlUI*> stops;
    Collect(root, stops);
    return stops;
}

CControlUI* SkinFocusChain::Next(CControlUI* root, CControlUI* current, bool forward)
{
    const std::vector<CControlUI*> stops = TabStops(root);
    if (stops.empty())
        return nullptr;
    auto at = std::find(stops.begin(), stops.end(), current);
    if (at == stops.end())
        return forward ? stops.front() : stops.back();
    const size_t index = static_cast<size_t>(at - stops.begin());
    const size_t count = stops.size();
    return stops[forward ? (index + 1) % count : (index + count - 1) % count];
}

CControlUI* SkinFocusChain::StopHolding(CControlUI* control)
{
    for (; control; control = control->GetParent()) {
        if (control->IsTabStop())
            return control;
    }
    return nullptr;
}
