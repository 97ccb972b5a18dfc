/*
 * Takes the maximize style off a window and keeps its other style bits; a null handle is ignored.
 */
#include "OvWindowStyle.h"

void OvWindowStyle::RemoveMaximizeBox(HWND window)
{
    if (!window)
        return;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
}
