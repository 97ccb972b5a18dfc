/*
 * Decodes UTF-8 while keeping leading byte-order marks as characters.
 */
#include "StoredText.h"

#include <cstring>

namespace kvp {

QString storedText(const char* utf8, int size)
{
    static const char bom[] = "\xef\xbb\xbf";
    int marks = 0;
    // For EF BB BF EF BB BF 41 this counts two marks, and the result is U+FEFF twice, then "A".
    while (size - 3 * marks >= 3 && std::memcmp(utf8 + 3 * marks, bom, 3) == 0)
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(utf8, size);
    return QString(marks, QChar(0xfeff)) + QString::fromUtf8(utf8 + 3 * marks, size - 3 * marks);
}

} // namespace kvp
