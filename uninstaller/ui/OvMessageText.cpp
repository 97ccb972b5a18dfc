/*
 * Fills a template in two gates: the number of "%s" must equal the number of parameters, and then
 * boost must accept the template.
 */
#include "OvMessageText.h"

#include <boost/format.hpp>

size_t OvMessageText::CountPlaceholders(const std::wstring& messageTemplate)
{
    size_t count = 0;
    // Going on 2 characters after a match makes "%s%s%s" hit at 0, 2 and 4 and count 3.
    for (size_t at = messageTemplate.find(L"%s"); at != std::wstring::npos; at = messageTemplate.find(L"%s", at + 2))
        ++count;
    return count;
}

bool OvMessageText::Fill(const std::wstring& messageTemplate, const std::vector<std::wstring>& parameters,
                         std::wstring& text)
{
    if (CountPlaceholders(messageTemplate) != parameters.size())
        return false;
    try {
        // "%%s" with one parameter passes the count but leaves boost no slot, so feeding the
        // parameter throws.
        boost::wformat format(messageTemplate);
        for (const std::wstring& parameter : parameters)
            format % parameter;
        text = format.str();
        return true;
    } catch (const boost::io::format_error&) {
        return false;
    }
}
