#ifndef QTX_REPORT_QTY_SUMS_H
#define QTX_REPORT_QTY_SUMS_H

#include "SlotIndex.h"
#include "TextPool.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

// Report rows summed per element and quantity code while their table is read. Codes and
// units are kept once each, the sums in one table of slots: summing allocates nothing once
// there is room, so it runs on a thread beside the work tables' sums.
class ReportQtySums {
public:
    struct Group {
        int elementId;
        QString qtyCode;
        QString unit; // the first row's
        double quantity;
        int count; // that of the first row, 1: a row that joins counts 0
    };

    void add(int elementId, const QString& qtyCode, const QString& unit, double quantity);
    // The groups in ascending order of their key texts: the element id in decimal, "=", the
    // code (UTF-16 code units), as two arg substitutions make it.
    std::vector<Group> groups() const;

private:
    struct Sum {
        int elementId;
        int code; // in codes_
        int unit; // in units_
        double quantity;
    };

    static std::uint32_t hashOf(int elementId, int code);

    TextPool codes_;
    TextPool units_;
    int lastCode_ = -1; // the code of the row before
    std::vector<Sum> sums_;
    SlotIndex slots_;
};

#endif
