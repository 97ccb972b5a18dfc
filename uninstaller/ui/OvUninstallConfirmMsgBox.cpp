/*
 * Picks the question icon and shows ButtonOk beside the cancel button.
 */
#include "OvUninstallConfirmMsgBox.h"

OvUninstallConfirmMsgBox::OvUninstallConfirmMsgBox(HWND owner) : OvUninstallMessageBoxWnd(owner)
{
    SetIconImage(L"msg_question.png");
    ShowOkButton(true);
}
