#pragma once
#include <windows.h>

#include <string>

class CControlUI;

// One notification from a control to the window: "click", "selectchanged",
// "windowinit", "itemexpand" ... sType names it, pSender is the control (the root
// control for "windowinit").
struct TNotifyUI {
    std::wstring sType;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
