/*
 * Picks the warning icon and leaves one button, whose result is 2.
 */
#include "OvUninstallWarningMsgBox.h"

OvUninstallWarningMsgBox::OvUninstallWarningMsgBox(HWND owner) : OvUninstallMessageBoxWnd(owner)
{
    SetIconImage(L"msg_warning.png");
    ShowOkButton(false);
    DressCancelAsOk();
}
