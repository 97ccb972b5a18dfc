#include "CHorizontalLayoutUI.h"

#include "StackLayout.h"

const wchar_t* CHorizontalLayoutUI::GetClass() const
{
    return L"HorizontalLayout";
}

int CHorizontalLayoutUI::LayoutChildren(RECT rc)
{
    StackLayout(items_, rc, GetChildPadding(), false);
    return rc.bottom - rc.top;
}
