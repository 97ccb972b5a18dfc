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
