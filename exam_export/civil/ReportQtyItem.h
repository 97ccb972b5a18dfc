#ifndef QTX_REPORT_QTY_ITEM_H
#define QTX_REPORT_QTY_ITEM_H

#include "ElementPlace.h"

#include <QString>

class CompactJsonWriter;
class MemberRuns;

// The summed report quantity of one element and quantity code, placed on the
// element's floor.
struct ReportQtyItem {
    ElementPlace place; // the element's
    int count = 1;
    QString qtyCode;
    double quantity = 0.0;
    QString unit;

    // The item's object, members in the order Qt keeps them: "EntTypeID", "EntTypeName",
    // "FloorID", "FloorName", "QtyCode", "RegionID", "RegionName", "dQuantity",
    // "nEdoCount", "sUnit".
    // Runs of members come from runs when the item before wrote them alike.
    void writeJson(CompactJsonWriter& out, MemberRuns& runs) const;
    // Its texts are kept once for many items (names, codes, units): nothing to ask for.
    void prefetch() const {}
};

#endif
