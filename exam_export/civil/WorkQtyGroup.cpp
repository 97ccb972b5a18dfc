/*
 * Writes one summed work quantity as a flat JSON object straight into the caller's writer; the
 * call order below is the member order of the text.
 */
#include "WorkQtyGroup.h"

#include "CompactJsonWriter.h"

void WorkQtyGroup::writeJson(CompactJsonWriter& out) const
{
    out.beginObject();
    out.key(QLatin1String("Code"));
    out.value(code);
    out.key(QLatin1String("Description"));
    out.value(description);
    out.key(QLatin1String("ElementID"));
    out.value(elementId);
    out.key(QLatin1String("ElementName"));
    out.value(elementName);
    // The type id goes out under another key than the "EntTypeID" of ReportQtyItem, and its place
    // follows from that key: "El" sorts before "En".
    out.key(QLatin1String("ElementTypeID"));
    out.value(entTypeId);
    out.key(QLatin1String("EntTypeName"));
    out.value(entTypeName);
    out.key(QLatin1String("FloorID"));
    out.value(floorId);
    out.key(QLatin1String("FloorName"));
    out.value(floorName);
    out.key(QLatin1String("RegionID"));
    out.value(regionId);
    out.key(QLatin1String("RegionName"));
    out.value(regionName);
    out.key(QLatin1String("dQuantity"));
    out.value(quantity);
    out.key(QLatin1String("nEdoCount"));
    out.value(count);
    out.endObject();
}
