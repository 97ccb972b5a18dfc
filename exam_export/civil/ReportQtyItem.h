#ifndef QTX_REPORT_QTY_ITEM_H
#define QTX_REPORT_QTY_ITEM_H

#include <QString>

class CompactJsonWriter;

// The summed report quantity of one element and quantity code, placed on the
// element's floor.
struct ReportQtyItem {
    int entTypeId = 0;
    int regionId = 0;
    int floorId = 0;
    QString entTypeName;
    QString regionName;
    QString floorName;
    int count = 1;
    QString qtyCode;
    double quantity = 0.0;
    QString unit;

    // The item's object, members in the order Qt keeps them: "EntTypeID", "EntTypeName",
    // "FloorID", "FloorName", "QtyCode", "RegionID", "RegionName", "dQuantity",
    // "nEdoCount", "sUnit".
    void writeJson(CompactJsonWriter& out) const;
};

#endif
