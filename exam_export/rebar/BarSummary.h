#ifndef QTX_BAR_SUMMARY_H
#define QTX_BAR_SUMMARY_H

#include <QJsonObject>
#include <QString>

// The summed bars of one floor, bar level and diameter. The first six fields form
// the key that orders and joins summaries.
struct BarSummary
{
    bool redirected = false;
    int entTypeId = 0;
    int regionId = 0;
    int floorId = 0;
    int barLevel = 0;
    int diameterId = 0;
    double diameter = 0.0;
    double totalWeight = 0.0;
    int count = 0;
    QString entTypeName;
    QString regionName;
    QString floorName;

    QJsonObject toJson() const;
};

#endif
