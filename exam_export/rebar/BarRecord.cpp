/*
 * Decodes one bar by position alone: each read takes the next value, so values that are not kept
 * must still be read to reach those behind them.
 */
#include "BarRecord.h"

#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

BarRecord BarRecord::fromStream(OvDbArchiveImpl& s)
{
    BarRecord b;
    QTXStreamOp::readIntFromStream(s);
    b.redirected = QTXStreamOp::readBoolFromStream(s);
    QTXStreamOp::readIntFromStream(s);
    b.ownerId = QTXStreamOp::readIntFromStream(s);
    b.diameterId = QTXStreamOp::readIntFromStream(s);
    b.barLevel = QTXStreamOp::readIntFromStream(s);
    b.countFactor = QTXStreamOp::readIntFromStream(s);
    // Values 8 to 11, which makes the element type the 12th.
    for (int i = 0; i < 4; ++i)
        QTXStreamOp::readIntFromStream(s);
    b.elementType = QTXStreamOp::readIntFromStream(s);
    for (int i = 0; i < 6; ++i)
        QTXStreamOp::readIntFromStream(s);
    b.diameter = QTXStreamOp::readDoubleFromStream(s);
    QTXStreamOp::readDoubleFromStream(s);
    b.weightFactor = QTXStreamOp::readDoubleFromStream(s);
    // Values 22 to 26; the second owner follows as the 27th.
    StreamValueSkipper::skip(s, "ttttt");
    b.secondOwnerId = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readIntFromStream(s);
    return b;
}
