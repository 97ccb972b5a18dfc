#pragma once

#ifndef _WIN32
#include <locale.h>
#endif

namespace kvp {

// While alive, the calling thread's character type is UTF-8. libarchive converts entry names
// (7z stores them as UTF-16) through the current locale's character set when reading and
// writing; in the "C" locale that a library's host usually leaves in place, every name outside
// ASCII would be lost or the archive damaged. Only this thread is affected, and its previous
// locale comes back at the end. On Windows libarchive keeps wide names and nothing is needed.
class Utf8LocaleScope {
public:
    Utf8LocaleScope();
    ~Utf8LocaleScope();
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
#ifndef _WIN32
    locale_t m_utf8 = static_cast<locale_t>(0);
    locale_t m_previous = static_cast<locale_t>(0);
#endif
};

} // namespace kvp
