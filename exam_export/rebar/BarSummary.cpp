#include "BarSummary.h"

QJsonObject BarSummary::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("EntTypeName"), entTypeName);
    o.insert(QStringLiteral("RegionName"), regionName);
    o.insert(QStringLiteral("FloorName"), floorName);
    o.insert(QStringLiteral("BarLevel"), key.barLevel);
    o.insert(QStringLiteral("nDiameterID"), key.diameterId);
    o.insert(QStringLiteral("nEdoCount"), count);
    o.insert(QStringLiteral("Diameter"), diameter);
    o.insert(QStringLiteral("dTotalWeight"), totalWeight);
    return o;
}
