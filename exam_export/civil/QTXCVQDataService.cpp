#include "QTXCVQDataService.h"

#include "BackgroundTask.h"
#include "CTable.h"
#include "TableRecords.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// A work group's key text with its hash kept beside it: buckets are told apart by the hash
// before any text is compared, and growing the map never hashes a text again.
struct WorkKey {
    QString text;
    uint hash;
    bool operator==(const WorkKey& other) const { return hash == other.hash && text == other.text; }
};
struct WorkKeyHash {
    std::size_t operator()(const WorkKey& key) const noexcept { return key.hash; }
};

// A report group's key: the element id and the code stand for the text "id=code" (a
// decimal number holds no '='), so no text is built for a row.
struct ReportKey {
    int elementId;
    QString code;
    uint hash;
    bool operator==(const ReportKey& other) const
    {
        return hash == other.hash && elementId == other.elementId && code == other.code;
    }
};
struct ReportKeyHash {
    std::size_t operator()(const ReportKey& key) const noexcept { return key.hash; }
};

} // namespace

QTXCVQDataService::QTXCVQDataService(const QString& databasePath, const QString& version, int& status)
    : QTXExportDataService(databasePath, version)
{
    // A failure part-way keeps what was loaded before it: the elements survive a damaged
    // quantity table, the quantities already placed survive a later one.
    try {
        openServiceDatabase();
        status = 0;
        // The three kinds read different tables and only read the elements, so they are
        // gathered at the same time; they are placed one after the other in the order of
        // reading them one by one, and the first failure in that order ends the loading
        // just where reading them one by one would have ended it.
        auto bq = BackgroundTask::start([this] {
            return gatherWorkQtyGroups(QStringLiteral("BQEntWorkSumQty"), WorkQtyRecord::Layout::BillOfQuantities);
        });
        auto norm = BackgroundTask::start([this] {
            return gatherWorkQtyGroups(QStringLiteral("NormEntWorkSumQtyDetail"), WorkQtyRecord::Layout::Norm);
        });
        // Compared as text like every version test of the product.
        const bool olderReports = QString::compare(version, QStringLiteral("1195")) < 0;
        auto reports = BackgroundTask::start(
            [this, olderReports] { return olderReports ? gatherOlderReportQty() : gatherReportQty(); });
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
    elements_.reserve(std::size_t(records.count()));
    records.forEachStream(2, [&](const KVPDBRecord& record, OvDbArchiveImpl& archive) {
        std::unique_ptr<CivilEntityRecord> element(new CivilEntityRecord());
        element->elementId = record.getInteger(1);
        element->readStream(archive, since1178);
        elements_.push_back(std::move(element));
    });

    index_.reserve(int(elements_.size()));
    for (const auto& element : elements_) {
        static_cast<CivilFloor&>(placeInHierarchy(element->place)).civilElements.append(element.get());
        index_.insert(element->elementId, element.get());
    }
}

QTXCVQDataService::WorkQtyList QTXCVQDataService::gatherWorkQtyGroups(const QString& tableName,
                                                                      WorkQtyRecord::Layout layout) const
{
    const TableRecords records(table(tableName), TableRecords::Order::Insertion);
    // Grouped while reading: nothing reaches a floor before the last row was read, so a
    // damaged row still leaves this kind without any group, as reading all rows first would.
    std::unordered_map<WorkKey, std::unique_ptr<WorkQtyGroup>, WorkKeyHash> groups;
    WorkQtyRecord row;
    QString keyText; // reused: only a row that starts a group leaves its text to the map
    records.forEachStreamReadAhead(2, [&](const KVPDBRecord& record, OvDbArchiveImpl& archive) {
        row.elementId = record.getInteger(1);
        row.readStream(archive, layout);
        const CivilEntityRecord* e = element(row.elementId);
        if (!e)
            return;
        row.groupKey(keyText);
        WorkKey key{keyText, qHash(keyText)};
        const auto found = groups.find(key);
        if (found != groups.end()) {
            found->second->quantity += row.quantity;
            ++found->second->count;
            return;
        }
        std::unique_ptr<WorkQtyGroup> group(new WorkQtyGroup());
        group->elementId = e->elementId;
        group->place = e->place;
        group->elementName = e->elementName;
        group->code = row.code;
        group->description = row.description;
        group->count = 1;
        group->quantity = row.quantity;
        groups.emplace(std::move(key), std::move(group));
    });

    // Ascending key text (UTF-16 code units, as QString compares).
    std::vector<std::pair<const QString*, WorkQtyGroup*>> order;
    order.reserve(groups.size());
    for (auto& entry : groups)
        order.emplace_back(&entry.first.text, entry.second.get());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    WorkQtyList sorted;
    sorted.reserve(order.size());
    for (const auto& entry : order)
        sorted.emplace_back(entry.second);
    // The list owns the groups now.
    for (auto& entry : groups)
        entry.second.release();
    return sorted;
}

void QTXCVQDataService::placeWorkQtyGroups(WorkQtyList groups, WorkQtyList CivilFloor::*list)
{
    for (auto& group : groups) {
        if (CivilFloor* floor = floorAt(group->place))
            (floor->*list).push_back(std::move(group));
    }
}

namespace {

// Report rows summed per element and code, then in ascending order of their key text.
class ReportSums {
public:
    void add(ReportQtyRecord& row)
    {
        ReportKey key{row.elementId, row.qtyCode, qHash(row.qtyCode) ^ (uint(row.elementId) * 0x9e3779b9u)};
        const auto found = index_.find(key);
        if (found != index_.end()) {
            // A joining row counts 0: the group's count stays that of its first row.
            ReportQtyRecord& group = groups_[found->second];
            group.quantity += row.quantity;
            group.count += row.count;
            return;
        }
        index_.emplace(std::move(key), groups_.size());
        groups_.push_back(row);
        groups_.back().count = 1;
    }

    std::vector<ReportQtyRecord> take()
    {
        index_.clear();
        std::sort(groups_.begin(), groups_.end(), ReportQtyRecord::keyBefore);
        return std::move(groups_);
    }

private:
    std::unordered_map<ReportKey, std::size_t, ReportKeyHash> index_;
    std::vector<ReportQtyRecord> groups_;
};

} // namespace

QTXCVQDataService::ReportGroups QTXCVQDataService::gatherReportQty() const
{
    const TableRecords records(table(QStringLiteral("ReportQty")), TableRecords::Order::Identifier);
    if (records.isEmpty())
        return ReportGroups();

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

    ReportSums sums;
    ReportQtyRecord row;
    records.forEachReadAhead([&](const KVPDBRecord& record) {
        // A row without an expression has no quantity of this kind; "#" marks a
        // quantity that was entered without one.
        if (record.getGString(filterColumn).isEmpty())
            return;
        row.elementId = record.getInteger(2);
        row.count = 0;
        const kvp::CStream* stream = &record.getStream(streamColumn);
        if (!billOfQuantities && stream->UsedLen() == 0)
            stream = &record.getStream(6);
        TableRecords::readStream(*stream, [&](OvDbArchiveImpl& archive) { row.readReportQtyStream(archive); });
        sums.add(row);
    });
    return sums.take();
}

QTXCVQDataService::ReportGroups QTXCVQDataService::gatherOlderReportQty() const
{
    TableRecords records(table(QStringLiteral("BQReportQty")), TableRecords::Order::Identifier);
    if (records.isEmpty())
        records = TableRecords(table(QStringLiteral("NormReportQty")), TableRecords::Order::Identifier);

    ReportSums sums;
    ReportQtyRecord row;
    records.forEachStreamReadAhead(2, [&](const KVPDBRecord&, OvDbArchiveImpl& archive) {
        row.count = 0;
        row.readOlderStream(archive);
        sums.add(row);
    });
    return sums.take();
}

void QTXCVQDataService::placeReportGroups(const ReportGroups& groups)
{
    for (const ReportQtyRecord& group : groups) {
        const CivilEntityRecord* e = element(group.elementId);
        if (!e)
            continue;
        CivilFloor* floor = floorAt(e->place);
        if (!floor)
            continue;
        std::unique_ptr<ReportQtyItem> item(new ReportQtyItem());
        item->place = e->place;
        item->count = group.count;
        item->qtyCode = group.qtyCode;
        item->quantity = group.quantity;
        item->unit = group.unit;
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
    for (const CivilEntityRecord* element : elements)
        listing.add(element->elementId, element->elementName);
}

const CivilEntityRecord* QTXCVQDataService::element(int elementId) const
{
    return index_.value(elementId, nullptr);
}

QByteArray QTXCVQDataService::getCVQBQWorkQty(int entTypeId, int regionId, int floorId) const
{
    const CivilFloor* floor = floorAt(entTypeId, regionId, floorId);
    if (!floor)
        return QByteArray();
    return quantitiesText(floor->bqGroups);
}

QByteArray QTXCVQDataService::getCVQNormWorkQty(int entTypeId, int regionId, int floorId) const
{
    const CivilFloor* floor = floorAt(entTypeId, regionId, floorId);
    if (!floor)
        return QByteArray();
    return quantitiesText(floor->normGroups);
}

QByteArray QTXCVQDataService::getCVQReportQty(int entTypeId, int regionId, int floorId) const
{
    const CivilFloor* floor = floorAt(entTypeId, regionId, floorId);
    if (!floor)
        return QByteArray();
    return quantitiesText(floor->reportItems);
}
