/*
 * Turns the toolkit's nullable string lookup into a plain string, which Format passes to Fill,
 * keeping the raw pattern when Fill refuses it.
 */
#include "OvLanguageText.h"

#include "CPaintManagerUI.h"
#include "OvMessageText.h"

std::wstring OvLanguageText::Get(int id)
{
    const wchar_t* text = CPaintManagerUI::GetMultiLanguageString(id);
    return text ? std::wstring(text) : std::wstring();
}

std::wstring OvLanguageText::Format(int id, const std::wstring& value)
{
    const std::wstring pattern = Get(id);
    std::wstring text;
    return OvMessageText::Fill(pattern, {value}, text) ? text : pattern;
}
