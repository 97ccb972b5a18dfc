#pragma once
// The numbered texts the windows show, from the toolkit's multi-language table.
#include <string>

class OvLanguageText {
public:
    // String `id`; empty when the table has none.
    static std::wstring Get(int id);
    // String `id` with its one "%s" replaced by `value` (a doubled percent sign stands
    // for one). A template that does not take exactly one value is shown as it is,
    // so a faulty skin text never stops a window.
    static std::wstring Format(int id, const std::wstring& value);
};
