#ifndef QTX_FLOOR_NODE_H
#define QTX_FLOOR_NODE_H

#include "BarSummary.h"
#include "ReportQtyItem.h"
#include "WorkQtyGroup.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class CivilEntityRecord;
struct RebarEntityRecord;

// One floor of one region of one entity type, with everything the services place
// on it. Every list keeps the order in which items were appended.
struct FloorNode {
    int id = 0;
    QString name;
    QList<const RebarEntityRecord*> rebarElements; // owned by the rebar service
    QList<const CivilEntityRecord*> civilElements; // owned by the civil service
    std::vector<std::unique_ptr<ReportQtyItem>> reportItems;
    QList<BarSummary> barSummaries;
    std::vector<std::unique_ptr<WorkQtyGroup>> bqGroups;
    std::vector<std::unique_ptr<WorkQtyGroup>> normGroups;
};

#endif
