#include "WorkQtyRecord.h"

#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

namespace {
// Values after code, description, five ints and the quantity.
const char kBillOfQuantitiesTail[] = "bbitibiibibtttrrrrrttttttiitbiitiibb";
const char kNormTail[] = "bbiitiiibbttrrrrrttttttiitbiitibbii";
}

void WorkQtyRecord::readStream(OvDbArchiveImpl& archive, Layout layout)
{
    code = QTXStreamOp::readQStringFromStream(archive);
    description = QTXStreamOp::readQStringFromStream(archive);
    StreamValueSkipper::skip(archive, "iiiii");
    quantity = QTXStreamOp::readDoubleFromStream(archive);
    StreamValueSkipper::skip(archive, layout == Layout::BillOfQuantities ? kBillOfQuantitiesTail : kNormTail);
}

QString WorkQtyRecord::groupKey() const
{
    // Without a '%' in the description the two substitutions give exactly description, "=",
    // code; joining them directly spares parsing the pattern twice for every row.
    if (!description.contains(QLatin1Char('%')))
        return description + QLatin1Char('=') + code;
    return QStringLiteral("%1=%2").arg(description).arg(code);
}
