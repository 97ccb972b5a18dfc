/*
 * Writes one summed report quantity as a JSON object, handing runs of members that tend to repeat
 * between neighbouring items to MemberRuns.
 */
#include "ReportQtyItem.h"

#include "CompactJsonWriter.h"
#include "MemberRuns.h"

void ReportQtyItem::writeJson(CompactJsonWriter& out, MemberRuns& runs) const
{
    out.beginObject();
    place.writeRun(out, runs, 0, [&] {
        out.key("EntTypeID");
        out.value(place.entTypeId);
        out.key("EntTypeName");
        out.value(place.entTypeName);
        out.key("FloorID");
        out.value(place.floorId);
        out.key("FloorName");
        out.value(place.floorName);
    });
    // "QtyCode" sorts between the floor and region members, so the place is split into two runs
    // around it. The order of the calls, not the run numbers, sets the member order.
    runs.write(out, 3, {MemberRuns::of(qtyCode)}, [&] {
        out.key("QtyCode");
        out.value(qtyCode);
    });
    place.writeRun(out, runs, 1, [&] {
        out.key("RegionID");
        out.value(place.regionId);
        out.key("RegionName");
        out.value(place.regionName);
    });
    out.key("dQuantity");
    out.value(quantity);
    runs.write(out, 2, {MemberRuns::of(count), MemberRuns::of(unit)}, [&] {
        out.key("nEdoCount");
        out.value(count);
        out.key("sUnit");
        out.value(unit);
    });
    out.endObject();
}
