#ifndef QTX_REPORT_QTY_RECORD_H
#define QTX_REPORT_QTY_RECORD_H

#include <QString>

class OvDbArchiveImpl;

// One report-quantity row of one element, read into the texts of the row before.
class ReportQtyRecord {
public:
    int elementId = 0;
    QString qtyCode;
    QString unit;
    double quantity = 0.0;

    // The 14 values of a "ReportQty" stream (the element id is a column of its own there).
    void readReportQtyStream(OvDbArchiveImpl& archive);
    // The 18 values of a "BQReportQty" or "NormReportQty" stream, element id included.
    void readOlderStream(OvDbArchiveImpl& archive);
};

#endif
