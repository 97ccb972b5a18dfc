/*
 * Picks the information icon and leaves one button, whose result is 2.
 */
#include "OvUninstallInfoMsgBox.h"

OvUninstallInfoMsgBox::OvUninstallInfoMsgBox(HWND owner) : OvUninstallMessageBoxWnd(owner)
{
    SetIconImage(L"msg_info.png");
    ShowOkButton(false);
    DressCancelAsOk();
}
