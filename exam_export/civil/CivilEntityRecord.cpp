#include "CivilEntityRecord.h"

#include "QTXStreamOp.h"

void CivilEntityRecord::readStream(OvDbArchiveImpl& a, bool since1178)
{
    if (since1178) {
        floorId = QTXStreamOp::readIntFromStream(a);
        QTXStreamOp::readBoolFromStream(a);
        elementName = QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readIntFromStream(a);
        floorName = QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readDoubleFromStream(a);
        regionId = QTXStreamOp::readIntFromStream(a);
        regionName = QTXStreamOp::readQStringFromStream(a);
        entTypeId = QTXStreamOp::readIntFromStream(a);
        entTypeName = QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readBoolFromStream(a);
    } else {
        floorId = QTXStreamOp::readIntFromStream(a);
        elementName = QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readIntFromStream(a);
        floorName = QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readDoubleFromStream(a);
        regionId = QTXStreamOp::readIntFromStream(a);
        regionName = QTXStreamOp::readQStringFromStream(a);
        entTypeId = QTXStreamOp::readIntFromStream(a);
        entTypeName = QTXStreamOp::readQStringFromStream(a);
        QTXStreamOp::readBoolFromStream(a);
        QTXStreamOp::readBoolFromStream(a);
    }
    QTXStreamOp::readIntFromStream(a);
    QTXStreamOp::readIntFromStream(a);
}
