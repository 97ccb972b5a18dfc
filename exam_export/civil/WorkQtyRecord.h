#ifndef QTX_WORK_QTY_RECORD_H
#define QTX_WORK_QTY_RECORD_H

#include <QString>

class OvDbArchiveImpl;

// One row of a work-quantity table: the quantity of one item on one element.
class WorkQtyRecord {
public:
    enum class Layout {
        BillOfQuantities, // "BQEntWorkSumQty", 44 values
        Norm              // "NormEntWorkSumQtyDetail", 43 values
    };

    int elementId = 0;
    QString code;
    QString description;
    double quantity = 0.0;

    // Reads the row's stream (column 2). Throws std::runtime_error when it is shorter
    // than the layout or holds other types.
    void readStream(OvDbArchiveImpl& archive, Layout layout);
};

#endif
