/*
 * Typed readers that each forward to one read call of the archive passed in and hand its result
 * back unchanged. Nothing is kept here between calls, so position and errors are entirely the
 * archive's business.
 */
#include "QTXStreamOp.h"

int QTXStreamOp::readIntFromStream(OvDbArchiveImpl& archive)
{
    return archive.ReadInt();
}

qint64 QTXStreamOp::readInt64FromStream(OvDbArchiveImpl& archive)
{
    return archive.ReadInt64();
}

double QTXStreamOp::readDoubleFromStream(OvDbArchiveImpl& archive)
{
    return archive.ReadReal();
}

bool QTXStreamOp::readBoolFromStream(OvDbArchiveImpl& archive)
{
    return archive.ReadBool();
}

QString QTXStreamOp::readQStringFromStream(OvDbArchiveImpl& archive)
{
    return archive.ReadText();
}

QByteArray QTXStreamOp::readIOStreamFromStream(OvDbArchiveImpl& archive)
{
    return archive.ReadStream();
}
