#include "ReportQtyRecord.h"

#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

void ReportQtyRecord::readReportQtyStream(OvDbArchiveImpl& a)
{
    QTXStreamOp::readIntFromStream(a);
    qtyCode = QTXStreamOp::readQStringFromStream(a);
    StreamValueSkipper::skip(a, "ti");
    unit = QTXStreamOp::readQStringFromStream(a);
    StreamValueSkipper::skip(a, "biiiibbi");
    quantity = QTXStreamOp::readDoubleFromStream(a);
}

void ReportQtyRecord::readOlderStream(OvDbArchiveImpl& a)
{
    QTXStreamOp::readIntFromStream(a);
    elementId = QTXStreamOp::readIntFromStream(a);
    qtyCode = QTXStreamOp::readQStringFromStream(a);
    StreamValueSkipper::skip(a, "iii");
    quantity = QTXStreamOp::readDoubleFromStream(a);
    StreamValueSkipper::skip(a, "ttbit");
    unit = QTXStreamOp::readQStringFromStream(a);
    StreamValueSkipper::skip(a, "bibii");
}

QString ReportQtyRecord::groupKey() const
{
    // The same text as "%1=%2" filled with the id and then the code: a number holds no
    // place marker, so joining directly gives it without parsing the pattern for every row.
    return QString::number(elementId) + QLatin1Char('=') + qtyCode;
}
