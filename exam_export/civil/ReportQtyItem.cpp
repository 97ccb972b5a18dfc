#include "ReportQtyItem.h"

QJsonObject ReportQtyItem::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("EntTypeID"), entTypeId);
    o.insert(QStringLiteral("RegionID"), regionId);
    o.insert(QStringLiteral("FloorID"), floorId);
    o.insert(QStringLiteral("EntTypeName"), entTypeName);
    o.insert(QStringLiteral("RegionName"), regionName);
    o.insert(QStringLiteral("FloorName"), floorName);
    o.insert(QStringLiteral("nEdoCount"), count);
    o.insert(QStringLiteral("QtyCode"), qtyCode);
    o.insert(QStringLiteral("dQuantity"), quantity);
    o.insert(QStringLiteral("sUnit"), unit);
    return o;
}
