#pragma once

#include "OvUninstallMessageBoxWnd.h"

// A question with ButtonOk and ButtonCancel as the skin draws them.
class OvUninstallConfirmMsgBox : public OvUninstallMessageBoxWnd {
public:
    explicit OvUninstallConfirmMsgBox(HWND owner);
};
