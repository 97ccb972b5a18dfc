#ifndef QTX_ELEMENT_PLACE_H
#define QTX_ELEMENT_PLACE_H

#include <QString>

// Where an element stands in its service's hierarchy: entity type, region and floor, each
// by identifier and by the name the element gives it. Everything placed on a floor carries
// the place of the element it came from.
struct ElementPlace {
    int entTypeId = 0;
    int regionId = 0;
    int floorId = 0;
    QString entTypeName;
    QString regionName;
    QString floorName;
};

#endif
