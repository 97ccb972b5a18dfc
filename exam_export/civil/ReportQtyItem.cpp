/*
 * Writes one report quantity as a flat JSON object, member by member into the caller's writer,
 * with no QJsonObject built in between.
 */
#include "ReportQtyItem.h"

#include "CompactJsonWriter.h"

void ReportQtyItem::writeJson(CompactJsonWriter& out) const
{
    out.beginObject();
    out.key(QLatin1String("EntTypeID"));
    out.value(entTypeId);
    out.key(QLatin1String("EntTypeName"));
    out.value(entTypeName);
    out.key(QLatin1String("FloorID"));
    out.value(floorId);
    out.key(QLatin1String("FloorName"));
    out.value(floorName);
    out.key(QLatin1String("QtyCode"));
    out.value(qtyCode);
    out.key(QLatin1String("RegionID"));
    out.value(regionId);
    out.key(QLatin1String("RegionName"));
    out.value(regionName);
    // Capitals sort before small letters, so this key follows "RegionName"; a new member has to go
    // in at its sorted place.
    out.key(QLatin1String("dQuantity"));
    out.value(quantity);
    out.key(QLatin1String("nEdoCount"));
    out.value(count);
    out.key(QLatin1String("sUnit"));
    out.value(unit);
    out.endObject();
}
