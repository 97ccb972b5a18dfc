/*
 * Decodes the two report-quantity stream layouts into one reused row, value by value in stored
 * order.
 */
#include "ReportQtyRecord.h"

#include "OvDbArchiveImpl.h"
#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

void ReportQtyRecord::readReportQtyStream(OvDbArchiveImpl& a)
{
    // Not kept, and elementId stays untouched: sumReportQty sets it from a column before this
    // call.
    QTXStreamOp::readIntFromStream(a);
    a.ReadText(qtyCode);
    StreamValueSkipper::skip(a, "ti");
    a.ReadText(unit);
    StreamValueSkipper::skip(a, "biiiibbi");
    quantity = QTXStreamOp::readDoubleFromStream(a);
}

void ReportQtyRecord::readOlderStream(OvDbArchiveImpl& a)
{
    QTXStreamOp::readIntFromStream(a);
    elementId = QTXStreamOp::readIntFromStream(a);
    a.ReadText(qtyCode);
    StreamValueSkipper::skip(a, "iii");
    // Here the quantity comes before the unit, the reverse of the other layout.
    quantity = QTXStreamOp::readDoubleFromStream(a);
    StreamValueSkipper::skip(a, "ttbit");
    a.ReadText(unit);
    StreamValueSkipper::skip(a, "bibii");
}
