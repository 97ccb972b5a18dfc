/*
 * Fills a record from an archive stream by reading its values strictly in sequence, keeping some
 * and skipping the rest. Each value must be consumed, even an unused one, or the following reads
 * would land on the wrong data. The element id is not read here and keeps the value it had.
 */
#include "CivilEntityRecord.h"

#include "OvDbArchiveImpl.h"
#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

void CivilEntityRecord::readStream(OvDbArchiveImpl& a, bool since1178)
{
    // The layouts differ in the place of one value: newer streams have a bool right after the
    // floor id and one "b" near the end, older ones have "bb" there. Both add up to fourteen
    // values.
    if (since1178) {
        floorId = QTXStreamOp::readIntFromStream(a);
        QTXStreamOp::readBoolFromStream(a);
        elementName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "ti");
        floorName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "r");
        regionId = QTXStreamOp::readIntFromStream(a);
        regionName = QTXStreamOp::readQStringFromStream(a);
        entTypeId = QTXStreamOp::readIntFromStream(a);
        entTypeName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "b");
    } else {
        floorId = QTXStreamOp::readIntFromStream(a);
        elementName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "ti");
        floorName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "r");
        regionId = QTXStreamOp::readIntFromStream(a);
        regionName = QTXStreamOp::readQStringFromStream(a);
        entTypeId = QTXStreamOp::readIntFromStream(a);
        entTypeName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "bb");
    }
    StreamValueSkipper::skip(a, "ii");
}
