#pragma once
#include <windows.h>

#include <vector>

class CControlUI;

// Places the visible items of a layout one after another inside rc, top to bottom
// (vertical) or left to right: fixed sizes first, the rest shared by the items
// without one; across, an item takes the whole room unless it has a size, and is then
// put at the start (vertical) or centred (horizontal). Returns the length used along
// the stacking direction.
int StackLayout(const std::vector<CControlUI*>& items, RECT rc, int childPadding, bool vertical);
