#ifndef QTX_REGION_NODE_H
#define QTX_REGION_NODE_H

#include "FloorNode.h"

#include <QString>
#include <map>
#include <memory>

// One region under one entity type: the same region id under two types is two nodes.
struct RegionNode {
    int id = 0;
    QString name;
    std::map<int, std::unique_ptr<FloorNode>> floors;
};

#endif
