/*
 * Decodes one element's stream strictly in stored order, keeping the place and the name and
 * reading the rest only to move past it. The element id is not among the values kept: loadEntities
 * sets it from a column.
 */
#include "CivilEntityRecord.h"

#include "OvDbArchiveImpl.h"
#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"
#include "TextPool.h"

void CivilEntityRecord::readStream(OvDbArchiveImpl& a, bool since1178, TextPool& names)
{
    if (since1178) {
        place.floorId = QTXStreamOp::readIntFromStream(a);
        // This bool stands at the tail in the older order, which skips "bb" there against "b"
        // here, so both branches consume twelve values.
        QTXStreamOp::readBoolFromStream(a);
        elementName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "ti");
        place.floorName = names.read(a);
        StreamValueSkipper::skip(a, "r");
        place.regionId = QTXStreamOp::readIntFromStream(a);
        place.regionName = names.read(a);
        place.entTypeId = QTXStreamOp::readIntFromStream(a);
        place.entTypeName = names.read(a);
        StreamValueSkipper::skip(a, "b");
    } else {
        place.floorId = QTXStreamOp::readIntFromStream(a);
        elementName = QTXStreamOp::readQStringFromStream(a);
        StreamValueSkipper::skip(a, "ti");
        place.floorName = names.read(a);
        StreamValueSkipper::skip(a, "r");
        place.regionId = QTXStreamOp::readIntFromStream(a);
        place.regionName = names.read(a);
        place.entTypeId = QTXStreamOp::readIntFromStream(a);
        place.entTypeName = names.read(a);
        StreamValueSkipper::skip(a, "bb");
    }
    StreamValueSkipper::skip(a, "ii");
}
