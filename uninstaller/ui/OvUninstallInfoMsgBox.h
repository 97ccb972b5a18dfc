#pragma once

#include "OvUninstallMessageBoxWnd.h"

// An information notice: one button (the cancel button dressed as OK).
class OvUninstallInfoMsgBox : public OvUninstallMessageBoxWnd {
public:
    explicit OvUninstallInfoMsgBox(HWND owner);
};
