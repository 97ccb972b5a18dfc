#ifndef QTX_FLOOR_NODE_H
#define QTX_FLOOR_NODE_H

#include <QString>

// One floor of one region of one entity type. Each service's floors are of its own kind,
// derived from this one, and hold what that service places on them.
struct FloorNode {
    int id = 0;
    QString name;

    FloorNode() = default;
    virtual ~FloorNode() = default;
    FloorNode(const FloorNode&) = delete;
    FloorNode& operator=(const FloorNode&) = delete;
};

#endif
