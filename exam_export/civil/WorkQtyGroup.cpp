#include "WorkQtyGroup.h"

QJsonObject WorkQtyGroup::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("ElementID"), elementId);
    o.insert(QStringLiteral("ElementTypeID"), entTypeId);
    o.insert(QStringLiteral("RegionID"), regionId);
    o.insert(QStringLiteral("FloorID"), floorId);
    o.insert(QStringLiteral("ElementName"), elementName);
    o.insert(QStringLiteral("EntTypeName"), entTypeName);
    o.insert(QStringLiteral("RegionName"), regionName);
    o.insert(QStringLiteral("FloorName"), floorName);
    o.insert(QStringLiteral("Code"), code);
    o.insert(QStringLiteral("Description"), description);
    o.insert(QStringLiteral("nEdoCount"), count);
    o.insert(QStringLiteral("dQuantity"), quantity);
    return o;
}
