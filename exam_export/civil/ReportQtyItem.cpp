#include "ReportQtyItem.h"

#include "CompactJsonWriter.h"

void ReportQtyItem::writeJson(CompactJsonWriter& out) const
{
    out.beginObject();
    out.key(QLatin1String("EntTypeID"));
    out.value(place.entTypeId);
    out.key(QLatin1String("EntTypeName"));
    out.value(place.entTypeName);
    out.key(QLatin1String("FloorID"));
    out.value(place.floorId);
    out.key(QLatin1String("FloorName"));
    out.value(place.floorName);
    out.key(QLatin1String("QtyCode"));
    out.value(qtyCode);
    out.key(QLatin1String("RegionID"));
    out.value(place.regionId);
    out.key(QLatin1String("RegionName"));
    out.value(place.regionName);
    out.key(QLatin1String("dQuantity"));
    out.value(quantity);
    out.key(QLatin1String("nEdoCount"));
    out.value(count);
    out.key(QLatin1String("sUnit"));
    out.value(unit);
    out.endObject();
}
