/*
 * Picks the critical icon and leaves one button, whose result is 2.
 */
#include "OvUninstallCriticalMsgBox.h"

OvUninstallCriticalMsgBox::OvUninstallCriticalMsgBox(HWND owner) : OvUninstallMessageBoxWnd(owner)
{
    SetIconImage(L"msg_critical.png");
    ShowOkButton(false);
    DressCancelAsOk();
}
