#ifndef QTX_REBAR_FLOOR_H
#define QTX_REBAR_FLOOR_H

#include "BarSummary.h"
#include "FloorNode.h"

#include <QList>
#include <vector>

struct RebarEntityRecord;

// A floor of the rebar service: its elements and their bar summaries, each list in the
// order its items were appended.
struct RebarFloor : FloorNode {
    QList<const RebarEntityRecord*> rebarElements; // owned by the service
    std::vector<BarSummary> barSummaries;
};

#endif
