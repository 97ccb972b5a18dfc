#include "CVerticalLayoutUI.h"

#include "StackLayout.h"

const wchar_t* CVerticalLayoutUI::GetClass() const
{
    return L"VerticalLayout";
}

int CVerticalLayoutUI::LayoutChildren(RECT rc)
{
    return StackLayout(items_, rc, GetChildPadding(), true);
}
