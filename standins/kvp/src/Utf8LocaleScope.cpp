/*
 * Gives the current thread a UTF-8 character locale for the life of the object. On Windows it does
 * nothing.
 */
#include "Utf8LocaleScope.h"

#include <initializer_list>

namespace kvp {

#ifndef _WIN32

Utf8LocaleScope::Utf8LocaleScope()
{
    // Locale names differ between systems, so the first that exists is taken; if none does, the
    // thread's locale stays unchanged.
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        m_utf8 = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
        if (m_utf8)
            break;
    }
    if (m_utf8)
        m_previous = uselocale(m_utf8);
}

Utf8LocaleScope::~Utf8LocaleScope()
{
    // uselocale acts on the calling thread, so the object must end on the thread that made it. The
    // old locale returns before the new one is freed, because a locale in use must not be freed.
    if (m_utf8) {
        uselocale(m_previous);
        freelocale(m_utf8);
    }
}

#else

Utf8LocaleScope::Utf8LocaleScope() = default;
Utf8LocaleScope::~Utf8LocaleScope() = default;

#endif

} // namespace kvp
