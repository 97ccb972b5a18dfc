#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

namespace kdbtool {

// Stream values as JSON: an array of items, each an object with exactly one member "int",
// "int64", "real", "bool", "text" or "stream" (a nested array).
class StreamJson {
public:
    // Encodes items; false with error (naming the item, e.g. "stream item 3: ...") when an
    // item breaks the rules.
    static bool encode(const QJsonArray& items, QByteArray& bytes, QString& error);
    // Decodes stream bytes; raises StreamReadError when they are malformed.
    static QJsonArray decode(const QByteArray& bytes);
};

} // namespace kdbtool
