#ifndef QTX_ELEMENT_PLACE_H
#define QTX_ELEMENT_PLACE_H

#include "MemberRuns.h"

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

    // Writes the run of members write() makes of the place, or copies it from the item
    // before when that had the same place.
    template <typename Write>
    void writeRun(CompactJsonWriter& out, MemberRuns& runs, int run, Write&& write) const
    {
        runs.write(out, run,
                   {MemberRuns::of(entTypeId), MemberRuns::of(regionId), MemberRuns::of(floorId),
                    MemberRuns::of(entTypeName), MemberRuns::of(regionName), MemberRuns::of(floorName)},
                   write);
    }
};

#endif
