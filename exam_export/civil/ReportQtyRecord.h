#ifndef QTX_REPORT_QTY_RECORD_H
#define QTX_REPORT_QTY_RECORD_H

#include <QString>

class OvDbArchiveImpl;

// One report-quantity row of one element; the first row of an element and code also
// carries the sum of all of them.
class ReportQtyRecord {
public:
    int elementId = 0;
    QString qtyCode;
    QString unit;
    double quantity = 0.0;
    int count = 0; // 1 for the row that starts a group, 0 for a row that joins one

    // The 14 values of a "ReportQty" stream (the element id is a column of its own there).
    void readReportQtyStream(OvDbArchiveImpl& archive);
    // The 18 values of a "BQReportQty" or "NormReportQty" stream, element id included.
    void readOlderStream(OvDbArchiveImpl& archive);

    // Element id in decimal, "=", quantity code, by two successive arg substitutions.
    QString groupKey() const;
    // True when a's key text sorts before b's (UTF-16 code units), without building either.
    static bool keyBefore(const ReportQtyRecord& a, const ReportQtyRecord& b);
};

#endif
