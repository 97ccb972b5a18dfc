#pragma once
#include <windows.h>

// Sees a window's messages before they are translated and dispatched (see
// CPaintManagerUI::TranslateMessage and AddPreMessageFilter). Setting handled to
// true consumes the message.
class IMessageFilterUI {
public:
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IMessageFilterUI() = default;
};
