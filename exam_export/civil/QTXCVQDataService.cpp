#include "QTXCVQDataService.h"

#include "BackgroundTask.h"
#include "CTable.h"
#include "TableRecords.h"
#include "TextPool.h"

#include <stdexcept>

QTXCVQDataService::QTXCVQDataService(const QString& databasePath, const QString& version, int& status)
    : QTXExportDataService(databasePath, version)
{
    // A failure part-way keeps what was loaded before it: the elements survive a damaged
    // quantity table, the quantities already placed survive a later one.
    try {
        openServiceDatabase();
        status = 0;
        // The three kinds read different tables and only read the elements, so they are
        // summed at the same time; they are placed one after the other in the order of
        // reading them one by one (each as soon as it is summed), and the first failure in that
        // order ends the loading just where reading them one by one would have ended it.
        auto bq = BackgroundTask::start(
            [this] { return sumWorkQty(QStringLiteral("BQEntWorkSumQty"), WorkQtyRecord::Layout::BillOfQuantities); });
        auto norm = BackgroundTask::start(
            [this] { return sumWorkQty(QStringLiteral("NormEntWorkSumQtyDetail"), WorkQtyRecord::Layout::Norm); });
        // Compared as text like every version test of the product.
        const bool olderReports = QString::compare(version, QStringLiteral("1195")) < 0;
        auto reports = BackgroundTask::start(
            [this, olderReports] { return (olderReports ? sumOlderReportQty() : sumReportQty()).groups(); });
        placeWorkQtyGroups(bq.get(), &CivilFloor::bqGroups);
        placeWorkQtyGroups(norm.get(), &CivilFloor::normGroups);
        placeReportGroups(reports.get());
    } catch (const std::runtime_error&) {
        status = 3;
    }
}

QTXCVQDataService::~QTXCVQDataService() = default;

void QTXCVQDataService::loadEntities()
{
    // Compared as text, as the product does: "999" counts as not older than "1178".
    const bool since1178 = QString::compare(version(), QStringLiteral("1178")) >= 0;
    const TableRecords records(table(QStringLiteral("ZEPLReportEnt")), TableRecords::Order::Insertion);
    TextPool names;
    records.forEachStream(2, [&](const KVPDBRecord& record, OvDbArchiveImpl& archive) {
        CivilEntityRecord element;
        element.elementId = record.getInteger(1);
        element.readStream(archive, since1178, names);
        elements_.push_back(std::move(element));
    });

    index_.reserve(elements_.size());
    for (CivilEntityRecord& element : elements_) {
        element.floor = &static_cast<CivilFloor&>(placeInHierarchy(element.place));
        element.floor->civilElements.append(&element);
        index_.set(element.elementId, &element);
    }
}

std::vector<WorkQtyGroup> QTXCVQDataService::sumWorkQty(const QString& tableName, WorkQtyRecord::Layout layout) const
{
    const TableRecords records(table(tableName), TableRecords::Order::Insertion);
    // Summed while reading: nothing reaches a floor before the last row was read, so a
    // damaged row still leaves this kind without any group, as reading all rows first would.
    WorkQtySums sums;
    WorkQtyRecord row;
    records.forEachStream(2, [&](const KVPDBRecord& record, OvDbArchiveImpl& archive) {
        row.elementId = record.getInteger(1);
        row.readStream(archive, layout);
        if (const CivilEntityRecord* e = element(row.elementId))
            sums.add(row, *e);
    });
    return sums.groups();
}

void QTXCVQDataService::placeWorkQtyGroups(std::vector<WorkQtyGroup> groups,
                                           std::vector<WorkQtyGroup> CivilFloor::*list)
{
    for (WorkQtyGroup& group : groups) {
        if (CivilFloor* floor = floorAt(group.place))
            (floor->*list).push_back(std::move(group));
    }
}

ReportQtySums QTXCVQDataService::sumReportQty() const
{
    const TableRecords records(table(QStringLiteral("ReportQty")), TableRecords::Order::Identifier);
    ReportQtySums sums;
    if (records.isEmpty())
        return sums;

    // The first record decides for the whole table whether it holds bill-of-quantities
    // rows or norm rows.
    bool billOfQuantities = false;
    {
        const KVPDBRecord first(records.table(), records.address(0));
        billOfQuantities = first.getCString(QStringLiteral("SimExprBQ")).Length() > 0
                           || first.getCString(QStringLiteral("ParExprBQ")).Length() > 0
                           || first.getStream(QStringLiteral("ReportBQ")).Length() > 0;
    }
    const int filterColumn = billOfQuantities ? 4 : 7;
    const int streamColumn = billOfQuantities ? 6 : 9;

    ReportQtyRecord row;
    records.forEach([&](const KVPDBRecord& record) {
        // A row without an expression has no quantity of this kind; "#" marks a
        // quantity that was entered without one.
        if (record.getGString(filterColumn).isEmpty())
            return;
        row.elementId = record.getInteger(2);
        const kvp::CStream* stream = &record.getStream(streamColumn);
        if (!billOfQuantities && stream->UsedLen() == 0)
            stream = &record.getStream(6);
        TableRecords::readStream(*stream, [&](OvDbArchiveImpl& archive) { row.readReportQtyStream(archive); });
        sums.add(row.elementId, row.qtyCode, row.unit, row.quantity);
    });
    return sums;
}

ReportQtySums QTXCVQDataService::sumOlderReportQty() const
{
    TableRecords records(table(QStringLiteral("BQReportQty")), TableRecords::Order::Identifier);
    if (records.isEmpty())
        records = TableRecords(table(QStringLiteral("NormReportQty")), TableRecords::Order::Identifier);

    ReportQtySums sums;
    ReportQtyRecord row;
    records.forEachStream(2, [&](const KVPDBRecord&, OvDbArchiveImpl& archive) {
        row.readOlderStream(archive);
        sums.add(row.elementId, row.qtyCode, row.unit, row.quantity);
    });
    return sums;
}

void QTXCVQDataService::placeReportGroups(const std::vector<ReportQtySums::Group>& groups)
{
    for (const ReportQtySums::Group& group : groups) {
        const CivilEntityRecord* e = element(group.elementId);
        if (!e)
            continue;
        CivilFloor* floor = e->floor;
        ReportQtyItem item;
        item.place = e->place;
        item.count = group.count;
        item.qtyCode = group.qtyCode;
        item.quantity = group.quantity;
        item.unit = group.unit;
        floor->reportItems.push_back(std::move(item));
    }
}

std::unique_ptr<FloorNode> QTXCVQDataService::newFloor() const
{
    return std::unique_ptr<FloorNode>(new CivilFloor());
}

// Every floor of this service's hierarchy was made by newFloor.
const CivilFloor* QTXCVQDataService::floorAt(int entTypeId, int regionId, int floorId) const
{
    return static_cast<const CivilFloor*>(findFloor(entTypeId, regionId, floorId));
}

CivilFloor* QTXCVQDataService::floorAt(const ElementPlace& place)
{
    return static_cast<CivilFloor*>(findFloor(place.entTypeId, place.regionId, place.floorId));
}

void QTXCVQDataService::floorElements(const FloorNode& floor, IdListing& listing) const
{
    const auto& elements = static_cast<const CivilFloor&>(floor).civilElements;
    listing.reserve(std::size_t(elements.size()));
    // The elements lie anywhere in the heap: each is asked for a few elements ahead.
    for (int i = 0; i < elements.size(); ++i) {
        if (i + 8 < elements.size())
            CompactJsonWriter::prefetch(elements[i + 8]);
        const auto* element = elements[i];
        listing.add(element->elementId, element->elementName);
    }
}

const CivilEntityRecord* QTXCVQDataService::element(int elementId) const
{
    const CivilEntityRecord* const* found = index_.find(elementId);
    return found ? *found : nullptr;
}

JsonAnswer QTXCVQDataService::getCVQBQWorkQty(int entTypeId, int regionId, int floorId) const
{
    const CivilFloor* floor = floorAt(entTypeId, regionId, floorId);
    if (!floor)
        return JsonAnswer();
    return quantitiesText(floor->bqGroups);
}

JsonAnswer QTXCVQDataService::getCVQNormWorkQty(int entTypeId, int regionId, int floorId) const
{
    const CivilFloor* floor = floorAt(entTypeId, regionId, floorId);
    if (!floor)
        return JsonAnswer();
    return quantitiesText(floor->normGroups);
}

JsonAnswer QTXCVQDataService::getCVQReportQty(int entTypeId, int regionId, int floorId) const
{
    const CivilFloor* floor = floorAt(entTypeId, regionId, floorId);
    if (!floor)
        return JsonAnswer();
    return quantitiesText(floor->reportItems);
}
