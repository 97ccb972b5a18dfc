#pragma once

#include "CStream.h"

#include <QtGlobal>

namespace kvp {

// One stored field value of a record as its row held it. Texts and streams are views of
// the record's own copy of the row's bytes; texts stay in their stored UTF-8 until a caller
// asks for them: most fields a service reads are numbers or streams.
struct RecordValue {
    enum class Kind : unsigned char { Absent, Integer, Real, Text, Blob };
    Kind kind = Kind::Absent;
    qint64 integer = 0;
    double real = 0.0;
    const char* text = nullptr; // Text: the UTF-8 bytes
    int textSize = 0;
    CStream blob; // Blob: the bytes (an empty blob is a value, not an absent one)
};

} // namespace kvp
