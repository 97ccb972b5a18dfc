#include "QTXRBQDataService.h"

#include <stdexcept>

QTXRBQDataService::QTXRBQDataService(const QString& databasePath, const QString& version, int& status)
    : QTXExportDataService(databasePath, version)
{
    try {
        openServiceDatabase();
        status = 0;
    } catch (const std::runtime_error&) {
        status = 4;
    }
}

QTXRBQDataService::~QTXRBQDataService() = default;

void QTXRBQDataService::loadEntities()
{
    // The rebar element table is not read yet: the service answers as for a project
    // whose rebar table is empty.
}

QJsonObject QTXRBQDataService::floorElements(const FloorNode& floor) const
{
    QJsonObject listing;
    for (const RebarEntityRecord* element : floor.rebarElements)
        listing.insert(QString::number(element->listingKey, 10), element->listingName);
    return listing;
}

QString QTXRBQDataService::getRBQExportQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return QString();
    QJsonArray items;
    for (const BarSummary& summary : floor->barSummaries)
        items.append(summary.toJson());
    return quantitiesText(items);
}
