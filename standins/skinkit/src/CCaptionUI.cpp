#include "CCaptionUI.h"

const wchar_t* CCaptionUI::GetClass() const
{
    return L"Caption";
}
