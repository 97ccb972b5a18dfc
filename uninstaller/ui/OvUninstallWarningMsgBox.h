#pragma once

#include "OvUninstallMessageBoxWnd.h"

// A warning notice: one button (the cancel button dressed as OK).
class OvUninstallWarningMsgBox : public OvUninstallMessageBoxWnd {
public:
    explicit OvUninstallWarningMsgBox(HWND owner);
};
