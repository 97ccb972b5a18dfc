#pragma once

#include "OvDbArchiveImpl.h"

#include <QByteArray>
#include <QString>

// The value readers the services use, one value per call, in stream order. Each raises
// StreamReadError (a std::runtime_error) when the next value is missing or of another type;
// nothing is ever read out of bounds.
class QTXStreamOp {
public:
    static int readIntFromStream(OvDbArchiveImpl& archive);
    static qint64 readInt64FromStream(OvDbArchiveImpl& archive);
    static double readDoubleFromStream(OvDbArchiveImpl& archive);
    static bool readBoolFromStream(OvDbArchiveImpl& archive);
    static QString readQStringFromStream(OvDbArchiveImpl& archive);
    // Skips one embedded stream and returns its bytes.
    static QByteArray readIOStreamFromStream(OvDbArchiveImpl& archive);
};
