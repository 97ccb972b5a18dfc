/*
 * Writes one summary as a JSON object whose member names ascend by character code, so those
 * starting with a capital precede the lowercase ones.
 */
#include "BarSummary.h"

#include "CompactJsonWriter.h"
#include "MemberRuns.h"

void BarSummary::writeJson(CompactJsonWriter& out, MemberRuns& runs) const
{
    out.beginObject();
    out.key("BarLevel");
    out.value(key.barLevel);
    out.key("Diameter");
    out.value(diameter);
    // The lambda writes the three names, the members neighbouring summaries are likeliest to
    // share.
    place.writeRun(out, runs, 0, [&] {
        out.key("EntTypeName");
        out.value(place.entTypeName);
        out.key("FloorName");
        out.value(place.floorName);
        out.key("RegionName");
        out.value(place.regionName);
    });
    out.key("dTotalWeight");
    out.value(totalWeight);
    out.key("nDiameterID");
    out.value(key.diameterId);
    // Qt keeps a 64-bit integer as a double and writes it so.
    out.key("nEdoCount");
    out.value(static_cast<double>(count));
    out.endObject();
}
