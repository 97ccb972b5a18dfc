#pragma once

#include <QString>

namespace kvp {

// Type of one value in a stream. The numbers are the tag bytes of the encoding (README.md).
enum class StreamItemType : unsigned char {
    Int = 1,   // 32-bit signed integer
    Int64 = 2, // 64-bit signed integer
    Real = 3,  // IEEE 754 double
    Bool = 4,
    Text = 5,   // UTF-16 text
    Stream = 6, // an embedded stream (itself a sequence of values)
};

// "int", "int64", "real", "bool", "text", "stream".
QString streamItemTypeName(StreamItemType type);
// False when name is none of the six names.
bool streamItemTypeFromName(const QString& name, StreamItemType& type);

} // namespace kvp
