/*
 * Turns an element's stream into a record by reading it front to back, values that are not kept
 * included, since position alone tells what a value is. The id is not in the stream, so the caller
 * passes it in.
 */
#include "RebarEntityRecord.h"

#include "QTXStreamOp.h"

RebarEntityRecord RebarEntityRecord::fromStream(int elementId, OvDbArchiveImpl& s)
{
    RebarEntityRecord e;
    e.elementId = elementId;
    e.floorId = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readBoolFromStream(s);
    e.entTypeId = QTXStreamOp::readIntFromStream(s);
    for (int i = 0; i < 3; ++i)
        QTXStreamOp::readIntFromStream(s);
    // The 7th value; its partner elementFactor1 comes as late as the 24th.
    e.elementFactor2 = QTXStreamOp::readIntFromStream(s);
    e.regionId = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readDoubleFromStream(s);
    QTXStreamOp::readBoolFromStream(s);
    QTXStreamOp::readIntFromStream(s);
    e.entTypeName = QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    e.regionName = QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    e.floorName = QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    // Position 19 holds a stream of its own, taken as one value and dropped. A text in its place
    // still fails the element.
    QTXStreamOp::readIOStreamFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    e.listingName = QTXStreamOp::readQStringFromStream(s);
    e.listingKey = QTXStreamOp::readIntFromStream(s);
    e.elementFactor1 = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    return e;
}
