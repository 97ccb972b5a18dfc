/*
 * Carries one input event to a control; a button compares ptMouse with its own pos_, so both must
 * use the same coordinate system.
 */
#pragma once
#include <windows.h>

class CControlUI;

// Input events the paint manager hands to one control.
enum UIEVENT_TYPE {
    UIEVENT_MOUSEMOVE = 1,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSELEAVE,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_SCROLLWHEEL,
    UIEVENT_SETFOCUS,
    UIEVENT_KILLFOCUS,
};

struct TEventUI {
    UIEVENT_TYPE Type = UIEVENT_MOUSEMOVE;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
