#include "QTXCVQDataService.h"

#include "CField.h"
#include "CFileAddressList.h"
#include "CTable.h"
#include "KVPDBRecord.h"
#include "OvDbArchiveImpl.h"
#include "OvMemStream.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
// The entries of a hash map by ascending key text (UTF-16 code units, as QString compares).
template <typename Map>
auto inKeyOrder(Map& groups)
{
    std::vector<decltype(&*groups.begin())> entries;
    entries.reserve(groups.size());
    for (auto& entry : groups)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    return entries;
}
}

QTXCVQDataService::QTXCVQDataService(const QString& databasePath, const QString& version, int& status)
    : QTXExportDataService(databasePath, version)
{
    // A failure part-way keeps what was loaded before it: the elements survive a damaged
    // quantity table, the quantities already placed survive a later one.
    try {
        openServiceDatabase();
        status = 0;
        loadWorkQtyGroups(QStringLiteral("BQEntWorkSumQty"), WorkQtyRecord::Layout::BillOfQuantities,
                          &FloorNode::bqGroups);
        loadWorkQtyGroups(QStringLiteral("NormEntWorkSumQtyDetail"), WorkQtyRecord::Layout::Norm,
                          &FloorNode::normGroups);
        // Compared as text like every version test of the product.
        if (QString::compare(version, QStringLiteral("1195")) < 0)
            loadOlderReportQty();
        else
            loadReportQty();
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

void QTXCVQDataService::loadWorkQtyGroups(const QString& tableName, WorkQtyRecord::Layout layout,
                                          WorkQtyList FloorNode::*list)
{
    kvp::CTable* rows = table(tableName);
    if (!rows)
        return;
    kvp::CFileAddressList records;
    rows->GetAllRecords(records);

    // Grouped while reading: nothing reaches a floor before the last row was read, so a
    // damaged row still leaves this kind without any group, as reading all rows first would.
    std::unordered_map<QString, std::unique_ptr<WorkQtyGroup>, KeyHash> groups;
    WorkQtyRecord row;
    for (int i = 0; i < records.GetCount(); ++i) {
        const KVPDBRecord record(rows, records.GetItem(i));
        row.elementId = record.getInteger(1);
        const kvp::CStream& stream = record.getStream(2);
        OvMemStream bytes(false, stream.Buffer(), stream.UsedLen());
        OvDbArchiveImpl archive(bytes);
        row.readStream(archive, layout);

        const CivilEntityRecord* e = element(row.elementId);
        if (!e)
            continue;
        std::unique_ptr<WorkQtyGroup>& group = groups[row.groupKey()];
        if (group) {
            group->quantity += row.quantity;
            ++group->count;
            continue;
        }
        group.reset(new WorkQtyGroup());
        group->elementId = e->elementId;
        group->entTypeId = e->entTypeId;
        group->regionId = e->regionId;
        group->floorId = e->floorId;
        group->elementName = e->elementName;
        group->entTypeName = e->entTypeName;
        group->regionName = e->regionName;
        group->floorName = e->floorName;
        group->code = row.code;
        group->description = row.description;
        group->count = 1;
        group->quantity = row.quantity;
    }

    for (auto* entry : inKeyOrder(groups)) {
        const WorkQtyGroup* group = entry->second.get();
        if (!group)
            continue;
        if (FloorNode* floor = findFloor(group->entTypeId, group->regionId, group->floorId))
            (floor->*list).push_back(std::move(entry->second));
    }
}

void QTXCVQDataService::loadReportQty()
{
    kvp::CTable* rows = table(QStringLiteral("ReportQty"));
    if (!rows)
        return;
    kvp::CFileAddressList records;
    if (const kvp::CField* id = rows->GetField(0))
        id->GetAllRecords(records, false);

    // The first record decides for the whole table whether it holds bill-of-quantities
    // rows or norm rows.
    bool billOfQuantities = false;
    if (records.GetCount() > 0) {
        const KVPDBRecord first(rows, records.GetItem(0));
        billOfQuantities = first.getCString(QStringLiteral("SimExprBQ")).Length() > 0
            || first.getCString(QStringLiteral("ParExprBQ")).Length() > 0
            || first.getStream(QStringLiteral("ReportBQ")).Length() > 0;
    }
    const int filterColumn = billOfQuantities ? 4 : 7;
    const int streamColumn = billOfQuantities ? 6 : 9;

    ReportGroups groups;
    for (int i = 0; i < records.GetCount(); ++i) {
        const KVPDBRecord record(rows, records.GetItem(i));
        // A row without an expression has no quantity of this kind; "#" marks a
        // quantity that was entered without one.
        const QString filter = record.getGString(filterColumn);
        if (filter.isEmpty())
            continue;

        ReportQtyRecord row;
        row.elementId = record.getInteger(2);
        kvp::CStream stream = record.getStream(streamColumn);
        if (!billOfQuantities && stream.UsedLen() == 0)
            stream = record.getStream(6);
        OvMemStream bytes(false, stream.Buffer(), stream.UsedLen());
        OvDbArchiveImpl archive(bytes);
        row.readReportQtyStream(archive);
        addReportRow(groups, row);
    }
    placeReportGroups(groups);
}

void QTXCVQDataService::loadOlderReportQty()
{
    kvp::CFileAddressList records;
    kvp::CTable* rows = table(QStringLiteral("BQReportQty"));
    if (rows && rows->GetField(0))
        rows->GetField(0)->GetAllRecords(records, false);
    if (records.GetCount() == 0) {
        rows = table(QStringLiteral("NormReportQty"));
        if (rows && rows->GetField(0))
            rows->GetField(0)->GetAllRecords(records, false);
    }
    if (!rows)
        return;

    ReportGroups groups;
    for (int i = 0; i < records.GetCount(); ++i) {
        const KVPDBRecord record(rows, records.GetItem(i));
        ReportQtyRecord row;
        const kvp::CStream& stream = record.getStream(2);
        OvMemStream bytes(false, stream.Buffer(), stream.UsedLen());
        OvDbArchiveImpl archive(bytes);
        row.readOlderStream(archive);
        addReportRow(groups, row);
    }
    placeReportGroups(groups);
}

void QTXCVQDataService::addReportRow(ReportGroups& groups, ReportQtyRecord row)
{
    const QString key = row.groupKey();
    const auto found = groups.find(key);
    if (found != groups.end()) {
        // A joining row counts 0: the group's count stays that of its first row.
        found->second.quantity += row.quantity;
        found->second.count += row.count;
        return;
    }
    row.count = 1;
    groups.emplace(key, row);
}

void QTXCVQDataService::placeReportGroups(const ReportGroups& groups)
{
    for (const auto* entry : inKeyOrder(groups)) {
        const ReportQtyRecord& group = entry->second;
        const CivilEntityRecord* e = element(group.elementId);
        if (!e)
            continue;
        FloorNode* floor = findFloor(e->entTypeId, e->regionId, e->floorId);
        if (!floor)
            continue;
        std::unique_ptr<ReportQtyItem> item(new ReportQtyItem());
        item->entTypeId = e->entTypeId;
        item->regionId = e->regionId;
        item->floorId = e->floorId;
        item->entTypeName = e->entTypeName;
        item->regionName = e->regionName;
        item->floorName = e->floorName;
        item->count = group.count;
        item->qtyCode = group.qtyCode;
        item->quantity = group.quantity;
        item->unit = group.unit;
        floor->reportItems.push_back(std::move(item));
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
    return quantitiesText(floor->bqGroups);
}

QString QTXCVQDataService::getCVQNormWorkQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return QString();
    return quantitiesText(floor->normGroups);
}

QString QTXCVQDataService::getCVQReportQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return QString();
    return quantitiesText(floor->reportItems);
}
