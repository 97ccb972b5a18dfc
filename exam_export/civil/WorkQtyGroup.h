#ifndef QTX_WORK_QTY_GROUP_H
#define QTX_WORK_QTY_GROUP_H

#include "CompactJsonWriter.h"
#include "ElementPlace.h"

class MemberRuns;

#include <QString>

// The work-quantity rows of one description and code, summed over the project and
// placed on the floor of the element whose row came first.
struct WorkQtyGroup {
    // The element whose row came first.
    int elementId = 0;
    ElementPlace place;
    QString elementName;
    QString code;
    QString description;
    int count = 1;
    double quantity = 0.0;

    // The group's object, members in the order Qt keeps them: "Code", "Description",
    // "ElementID", "ElementName", "ElementTypeID", "EntTypeName", "FloorID", "FloorName",
    // "RegionID", "RegionName", "dQuantity", "nEdoCount".
    // Runs of members come from runs when the item before wrote them alike.
    void writeJson(CompactJsonWriter& out, MemberRuns& runs) const;
    // Asks for the texts of its own ahead of writing them.
    void prefetch() const
    {
        CompactJsonWriter::prefetch(elementName);
        CompactJsonWriter::prefetch(code);
        CompactJsonWriter::prefetch(description);
    }
};

#endif
