#pragma once

#include <string>
#include <vector>

// Fills a message template of the language table with its parameters: "%s" takes
// the next parameter and a doubled percent sign stands for one percent sign.
class OvMessageText {
public:
    // Occurrences of "%s", scanning left to right and going on after each match.
    static size_t CountPlaceholders(const std::wstring& messageTemplate);
    // False, and text untouched, when the count differs from the parameters or the
    // template is not a format the formatter can fill (a stray '%', another
    // directive): such a template must not end the program.
    static bool Fill(const std::wstring& messageTemplate, const std::vector<std::wstring>& parameters,
                     std::wstring& text);
};
