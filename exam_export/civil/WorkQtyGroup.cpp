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
    out.key(QLatin1String("ElementTypeID"));
    out.value(place.entTypeId);
    out.key(QLatin1String("EntTypeName"));
    out.value(place.entTypeName);
    out.key(QLatin1String("FloorID"));
    out.value(place.floorId);
    out.key(QLatin1String("FloorName"));
    out.value(place.floorName);
    out.key(QLatin1String("RegionID"));
    out.value(place.regionId);
    out.key(QLatin1String("RegionName"));
    out.value(place.regionName);
    out.key(QLatin1String("dQuantity"));
    out.value(quantity);
    out.key(QLatin1String("nEdoCount"));
    out.value(count);
    out.endObject();
}
