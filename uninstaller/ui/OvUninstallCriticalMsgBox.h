#pragma once

#include "OvUninstallMessageBoxWnd.h"

// A critical-error notice: one button (the cancel button dressed as OK).
class OvUninstallCriticalMsgBox : public OvUninstallMessageBoxWnd {
public:
    explicit OvUninstallCriticalMsgBox(HWND owner);
};
