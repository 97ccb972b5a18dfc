#ifndef QTX_ENT_TYPE_NODE_H
#define QTX_ENT_TYPE_NODE_H

#include "RegionNode.h"

#include <QString>
#include <map>
#include <memory>

// Top level of a service's element hierarchy: one entity type and its regions.
struct EntTypeNode {
    int id = 0;
    QString name;
    std::map<int, std::unique_ptr<RegionNode>> regions;
};

#endif
