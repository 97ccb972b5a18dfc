#pragma once

#include "OvDbArchiveImpl.h"

#include <QByteArray>
#include <QString>

// The value readers the services use, one value per call, in stream order. Each raises
// StreamReadError (a std::runtime_error) when the next value is missing or of another type;
// nothing is ever read out of bounds. Inline: each forwards to one archive read.
class QTXStreamOp {
public:
    static int readIntFromStream(OvDbArchiveImpl& archive) { return archive.ReadInt(); }
    static qint64 readInt64FromStream(OvDbArchiveImpl& archive) { return archive.ReadInt64(); }
    static double readDoubleFromStream(OvDbArchiveImpl& archive) { return archive.ReadReal(); }
    static bool readBoolFromStream(OvDbArchiveImpl& archive) { return archive.ReadBool(); }
    static QString readQStringFromStream(OvDbArchiveImpl& archive) { return archive.ReadText(); }
    // Skips one embedded stream and returns its bytes.
    static QByteArray readIOStreamFromStream(OvDbArchiveImpl& archive) { return archive.ReadStream(); }
};
