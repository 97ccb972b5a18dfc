#ifndef QTX_WORK_QTY_GROUP_H
#define QTX_WORK_QTY_GROUP_H

#include <QString>

class CompactJsonWriter;

// The work-quantity rows of one description and code, summed over the project and
// placed on the floor of the element whose row came first.
struct WorkQtyGroup {
    int elementId = 0;
    int entTypeId = 0;
    int regionId = 0;
    int floorId = 0;
    QString elementName;
    QString entTypeName;
    QString regionName;
    QString floorName;
    QString code;
    QString description;
    int count = 1;
    double quantity = 0.0;

    // The group's object, members in the order Qt keeps them: "Code", "Description",
    // "ElementID", "ElementName", "ElementTypeID", "EntTypeName", "FloorID", "FloorName",
    // "RegionID", "RegionName", "dQuantity", "nEdoCount".
    void writeJson(CompactJsonWriter& out) const;
};

#endif
