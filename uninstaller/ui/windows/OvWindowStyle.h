#pragma once
// What every top-level window of the uninstaller shares.
#include <windows.h>

class OvWindowStyle {
public:
    // The program's icon group.
    static const UINT kIconId = 107;
    static void RemoveMaximizeBox(HWND window);
};
