#pragma once

#include <QString>

namespace kvp {

// A text as the database stores it (UTF-8), decoded whole. QString::fromUtf8 drops a
// leading byte-order mark, but in a stored text it is a character like any other, and
// it counts in the text order of identifiers: every leading U+FEFF is kept.
QString storedText(const char* utf8, int size);

} // namespace kvp
