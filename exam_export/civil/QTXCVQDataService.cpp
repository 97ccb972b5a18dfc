#include "QTXCVQDataService.h"

#include "CFileAddressList.h"
#include "CTable.h"
#include "KVPDBRecord.h"
#include "OvDbArchiveImpl.h"
#include "OvMemStream.h"

#include <stdexcept>

QTXCVQDataService::QTXCVQDataService(const QString& databasePath, const QString& version, int& status)
    : QTXExportDataService(databasePath, version)
{
    try {
        openServiceDatabase();
        status = 0;
    } catch (const std::runtime_error&) {
        status = 3;
    }
}

QTXCVQDataService::~QTXCVQDataService() = default;

void QTXCVQDataService::loadEntities()
{
    kvp::CTable* elementTable = table(QStringLiteral("ZEPLReportEnt"));
    if (!elementTable)
        return;
    // Compared as text, as the product does: "999" counts as not older than "1178".
    const bool since1178 = QString::compare(version(), QStringLiteral("1178")) >= 0;

    kvp::CFileAddressList records;
    elementTable->GetAllRecords(records);
    for (int i = 0; i < records.GetCount(); ++i) {
        const KVPDBRecord record(elementTable, records.GetItem(i));
        std::unique_ptr<CivilEntityRecord> element(new CivilEntityRecord());
        element->elementId = record.getInteger(1);
        const kvp::CStream& stream = record.getStream(2);
        OvMemStream bytes(false, stream.Buffer(), stream.UsedLen());
        OvDbArchiveImpl archive(bytes);
        element->readStream(archive, since1178);
        elements_.push_back(std::move(element));
    }

    for (const auto& element : elements_) {
        FloorNode& floor = placeInHierarchy(element->entTypeId, element->entTypeName, element->regionId,
                                            element->regionName, element->floorId, element->floorName);
        floor.civilElements.append(element.get());
        index_.insert(element->elementId, element.get());
    }
}

QJsonObject QTXCVQDataService::floorElements(const FloorNode& floor) const
{
    QJsonObject listing;
    for (const CivilEntityRecord* element : floor.civilElements)
        listing.insert(QString::number(element->elementId, 10), element->elementName);
    return listing;
}

const CivilEntityRecord* QTXCVQDataService::element(int elementId) const
{
    return index_.value(elementId, nullptr);
}

QString QTXCVQDataService::getCVQBQWorkQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return QString();
    QJsonArray items;
    for (const auto& group : floor->bqGroups)
        items.append(group->toJson());
    return quantitiesText(items);
}

QString QTXCVQDataService::getCVQNormWorkQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return QString();
    QJsonArray items;
    for (const auto& group : floor->normGroups)
        items.append(group->toJson());
    return quantitiesText(items);
}

QString QTXCVQDataService::getCVQReportQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return QString();
    QJsonArray items;
    for (const auto& item : floor->reportItems)
        items.append(item->toJson());
    return quantitiesText(items);
}
