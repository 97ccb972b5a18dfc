#include "ReportQtyRecord.h"

#include "OvDbArchiveImpl.h"
#include "QTXStreamOp.h"
#include "StreamValueSkipper.h"

void ReportQtyRecord::readReportQtyStream(OvDbArchiveImpl& a)
{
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
    quantity = QTXStreamOp::readDoubleFromStream(a);
    StreamValueSkipper::skip(a, "ttbit");
    a.ReadText(unit);
    StreamValueSkipper::skip(a, "bibii");
}

QString ReportQtyRecord::groupKey() const
{
    // The same text as "%1=%2" filled with the id and then the code: a number holds no
    // place marker, so joining directly gives it without parsing the pattern for every row.
    return QString::number(elementId) + QLatin1Char('=') + qtyCode;
}

namespace {
// The decimal digits of n (with a leading '-'), as QString::number writes them; returns the count.
int decimal(int n, char16_t (&out)[12])
{
    char16_t reversed[12];
    int count = 0;
    // Through 64 bits, so the most negative int has a magnitude.
    long long rest = n < 0 ? -static_cast<long long>(n) : n;
    do {
        reversed[count++] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    int at = 0;
    if (n < 0)
        out[at++] = u'-';
    while (count > 0)
        out[at++] = reversed[--count];
    return at;
}
} // namespace

bool ReportQtyRecord::keyBefore(const ReportQtyRecord& a, const ReportQtyRecord& b)
{
    if (a.elementId == b.elementId)
        return a.qtyCode < b.qtyCode;
    char16_t x[12], y[12];
    const int nx = decimal(a.elementId, x), ny = decimal(b.elementId, y);
    for (int i = 0; i < nx && i < ny; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i];
    }
    // Different ids, one a prefix of the other: the shorter continues with '=', which sorts
    // after every digit, so the longer comes first.
    return nx > ny;
}
