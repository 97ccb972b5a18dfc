#pragma once

#include "CStream.h"

#include <QByteArray>
#include <QtGlobal>

namespace kvp {

// One stored field value of a record as its row held it. Texts stay in their stored UTF-8
// until a caller asks for them: most fields a service reads are numbers or streams.
struct RecordValue {
    enum class Kind : unsigned char { Absent, Integer, Real, Text, Blob };
    Kind kind = Kind::Absent;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray text; // Text: the UTF-8 bytes
    CStream blob;    // Blob: the bytes (an empty blob is a value, not an absent one)
};

} // namespace kvp
