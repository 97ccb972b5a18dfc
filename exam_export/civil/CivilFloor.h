#ifndef QTX_CIVIL_FLOOR_H
#define QTX_CIVIL_FLOOR_H

#include "FloorNode.h"
#include "ReportQtyItem.h"
#include "WorkQtyGroup.h"

#include <QList>
#include <vector>

class CivilEntityRecord;

// A floor of the civil service: its elements and the quantities placed on it. Every list
// keeps the order in which items were appended.
struct CivilFloor : FloorNode {
    QList<const CivilEntityRecord*> civilElements; // owned by the service
    std::vector<ReportQtyItem> reportItems;
    std::vector<WorkQtyGroup> bqGroups;
    std::vector<WorkQtyGroup> normGroups;
};

#endif
