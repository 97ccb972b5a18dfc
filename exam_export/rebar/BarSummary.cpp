#include "BarSummary.h"

QJsonObject BarSummary::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("BarLevel"), barLevel);
    o.insert(QStringLiteral("nDiameterID"), diameterId);
    o.insert(QStringLiteral("Diameter"), diameter);
    o.insert(QStringLiteral("dTotalWeight"), totalWeight);
    o.insert(QStringLiteral("nEdoCount"), count);
    o.insert(QStringLiteral("EntTypeName"), entTypeName);
    o.insert(QStringLiteral("RegionName"), regionName);
    o.insert(QStringLiteral("FloorName"), floorName);
    return o;
}
