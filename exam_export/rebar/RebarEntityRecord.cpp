#include "RebarEntityRecord.h"

#include "QTXStreamOp.h"

RebarEntityRecord RebarEntityRecord::fromStream(int elementId, OvDbArchiveImpl& s)
{
    RebarEntityRecord e;
    e.elementId = elementId;
    e.place.floorId = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readBoolFromStream(s);
    e.place.entTypeId = QTXStreamOp::readIntFromStream(s);
    for (int i = 0; i < 3; ++i)
        QTXStreamOp::readIntFromStream(s);
    e.elementFactor2 = QTXStreamOp::readIntFromStream(s);
    e.place.regionId = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readDoubleFromStream(s);
    QTXStreamOp::readBoolFromStream(s);
    QTXStreamOp::readIntFromStream(s);
    e.place.entTypeName = QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    e.place.regionName = QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    e.place.floorName = QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readIOStreamFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    e.listingName = QTXStreamOp::readQStringFromStream(s);
    e.listingKey = QTXStreamOp::readIntFromStream(s);
    e.elementFactor1 = QTXStreamOp::readIntFromStream(s);
    QTXStreamOp::readQStringFromStream(s);
    return e;
}
