#pragma once
#include <vector>

class CControlUI;

// The order Tab goes through a window's controls: its tab stops in document order.
// A tab stop is one stop with whatever it holds (a tree view is one stop, its nodes
// are reached with the arrow keys); hidden and disabled controls are passed over.
class SkinFocusChain {
public:
    static std::vector<CControlUI*> TabStops(CControlUI* root);
    // The stop after (forward) or before current, wrapping around; the first (or
    // last) stop when current is none or not a stop. None when there is no stop.
    static CControlUI* Next(CControlUI* root, CControlUI* current, bool forward);
    // The innermost tab stop holding control (control itself, or a parent).
    static CControlUI* StopHolding(CControlUI* control);
};
