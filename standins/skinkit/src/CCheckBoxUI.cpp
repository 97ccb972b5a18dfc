/*
 * Supplies the class name that identifies a check box.
 */
#include "CCheckBoxUI.h"

const wchar_t* CCheckBoxUI::GetClass() const
{
    return L"CheckBox";
}
