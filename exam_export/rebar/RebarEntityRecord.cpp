/*
 * Decodes one element front to back. Each letter of a skip string stands for one value passed
 * over, so the strings must match the stored order for the next field to be read from its place.
 */
#include "RebarEntityRecord.h"

#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"
#include "TextPool.h"

RebarEntityRecord RebarEntityRecord::fromStream(int elementId, OvDbArchiveImpl& s, TextPool& names)
{
    RebarEntityRecord e;
    e.elementId = elementId;
    e.place.floorId = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readBoolFromStream(s);
    e.place.entTypeId = QTXStreamOp::readIntFromStream(s);
    StreamValueSkipper::skip(s, "iii");
    // The 7th value; the other factor is the 24th.
    e.elementFactor2 = QTXStreamOp::readIntFromStream(s);
    e.place.regionId = QTXStreamOp::readIntFromStream(s);
    StreamValueSkipper::skip(s, "rbi");
    e.place.entTypeName = names.read(s);
    StreamValueSkipper::skip(s, "tt");
    e.place.regionName = names.read(s);
    StreamValueSkipper::skip(s, "t");
    e.place.floorName = names.read(s);
    // The embedded stream is passed over as readIOStreamFromStream reads it.
    StreamValueSkipper::skip(s, "tstt");
    // Value 22, read directly, while the place's names go through the pool.
    e.listingName = QTXStreamOp::readQStringFromStream(s);
    e.listingKey = QTXStreamOp::readIntFromStream(s);
    e.elementFactor1 = QTXStreamOp::readIntFromStream(s);
    StreamValueSkipper::skip(s, "t");
    return e;
}
