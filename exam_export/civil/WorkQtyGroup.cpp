/*
 * Writes one summed work quantity as a JSON object; only the place goes through MemberRuns, the
 * other members being written afresh for each group.
 */
#include "WorkQtyGroup.h"

#include "CompactJsonWriter.h"
#include "MemberRuns.h"

void WorkQtyGroup::writeJson(CompactJsonWriter& out, MemberRuns& runs) const
{
    out.beginObject();
    out.key("Code");
    out.value(code);
    out.key("Description");
    out.value(description);
    out.key("ElementID");
    out.value(elementId);
    out.key("ElementName");
    out.value(elementName);
    // The six place members are adjacent in this order, so one run holds them all.
    place.writeRun(out, runs, 0, [&] {
        out.key("ElementTypeID");
        out.value(place.entTypeId);
        out.key("EntTypeName");
        out.value(place.entTypeName);
        out.key("FloorID");
        out.value(place.floorId);
        out.key("FloorName");
        out.value(place.floorName);
        out.key("RegionID");
        out.value(place.regionId);
        out.key("RegionName");
        out.value(place.regionName);
    });
    out.key("dQuantity");
    out.value(quantity);
    out.key("nEdoCount");
    // The number of rows summed: rows of 1.5 and 2.0 give quantity 3.5 and count 2.
    out.value(count);
    out.endObject();
}
