#include "WorkQtyRecord.h"

#include "OvDbArchiveImpl.h"
#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

namespace {
// Values after code, description, five ints and the quantity.
const char kBillOfQuantitiesTail[] = "bbitibiibibtttrrrrrttttttiitbiitiibb";
const char kNormTail[] = "bbiitiiibbttrrrrrttttttiitbiitibbii";
} // namespace

void WorkQtyRecord::readStream(OvDbArchiveImpl& archive, Layout layout)
{
    // Into the texts of the last row: a row that starts no group allocates nothing.
    archive.ReadText(code);
    archive.ReadText(description);
    StreamValueSkipper::skip(archive, "iiiii");
    quantity = QTXStreamOp::readDoubleFromStream(archive);
    StreamValueSkipper::skip(archive, layout == Layout::BillOfQuantities ? kBillOfQuantitiesTail : kNormTail);
}

void WorkQtyRecord::groupKey(QString& key) const
{
    // Without a '%' in the description the two substitutions give exactly description, "=",
    // code; joining them directly spares parsing the pattern twice for every row.
    if (description.contains(QLatin1Char('%'))) {
        key = QStringLiteral("%1=%2").arg(description).arg(code);
        return;
    }
    key.resize(0);
    key.reserve(description.size() + 1 + code.size());
    key.append(description);
    key.append(QLatin1Char('='));
    key.append(code);
}
