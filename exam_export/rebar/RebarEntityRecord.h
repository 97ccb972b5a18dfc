#ifndef QTX_REBAR_ENTITY_RECORD_H
#define QTX_REBAR_ENTITY_RECORD_H

#include <QString>

// One rebar element: its place in the hierarchy and what its listing shows.
struct RebarEntityRecord
{
    int elementId = 0;
    int floorId = 0;
    int entTypeId = 0;
    int regionId = 0;
    int elementFactor1 = 0;
    int elementFactor2 = 0;
    QString entTypeName;
    QString regionName;
    QString floorName;
    QString listingName;
    int listingKey = 0;
};

#endif
