#include "BarSummary.h"

#include "CompactJsonWriter.h"

void BarSummary::writeJson(CompactJsonWriter& out) const
{
    out.beginObject();
    out.key(QLatin1String("BarLevel"));
    out.value(key.barLevel);
    out.key(QLatin1String("Diameter"));
    out.value(diameter);
    out.key(QLatin1String("EntTypeName"));
    out.value(place.entTypeName);
    out.key(QLatin1String("FloorName"));
    out.value(place.floorName);
    out.key(QLatin1String("RegionName"));
    out.value(place.regionName);
    out.key(QLatin1String("dTotalWeight"));
    out.value(totalWeight);
    out.key(QLatin1String("nDiameterID"));
    out.value(key.diameterId);
    // Qt keeps a 64-bit integer as a double and writes it so.
    out.key(QLatin1String("nEdoCount"));
    out.value(static_cast<double>(count));
    out.endObject();
}
