#include "QTXRBQDataService.h"

#include "BackgroundTask.h"
#include "TableRecords.h"
#include "TextPool.h"

#include <QtGlobal>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kElementTable = QStringLiteral("ReportEntTable");
const QString kBarTable = QStringLiteral("BarTable");

} // namespace

QTXRBQDataService::QTXRBQDataService(const QString& databasePath, const QString& version, int& status)
    : QTXExportDataService(databasePath, version)
{
    // A record that cannot be read ends the loading where it stands. Summing on past it
    // would hand out totals that look right and are not.
    try {
        openServiceDatabase();
        status = 0;
        // Bars of these element types may belong to another element than the one they
        // name first.
        redirectedBarTypes_ = {19, 22, 23, 48, 49, 50, 71, 73};
        loadBars();
        placeSummaries();
    } catch (const std::runtime_error&) {
        status = 4;
        // The bars being read when the elements failed are of no use any more.
        if (bars_.valid())
            bars_.wait();
        // The sums of a bar table read only in part never reach a floor; let them go.
        floorSums_.clear();
    }
}

QTXRBQDataService::~QTXRBQDataService() = default;

void QTXRBQDataService::loadEntities()
{
    // The bars are read beside the elements: only summing them needs the elements.
    bars_ = BackgroundTask::start([table = table(kBarTable)] { return readBars(table); });
    const TableRecords records(table(kElementTable), TableRecords::Order::Identifier);
    index_.reserve(std::size_t(records.count()));
    TextPool names;
    records.forEachStream(
        2,
        [&](const KVPDBRecord& record, OvDbArchiveImpl& archive) {
            // Only the low 32 bits name the element, as the bars refer to it. An unreadable
            // stream throws here, before any element reaches the hierarchy.
            elements_.push_back(RebarEntityRecord::fromStream(static_cast<int>(record.getInt64(1)), archive, names));
        },
        true);
    QHash<const RebarFloor*, int> slotOfFloor;
    for (const RebarEntityRecord& element : elements_) {
        // Every floor of this service's hierarchy was made by newFloor.
        RebarFloor& floor = static_cast<RebarFloor&>(placeInHierarchy(element.place));
        floor.rebarElements.append(&element);
        auto slot = slotOfFloor.constFind(&floor);
        if (slot == slotOfFloor.constEnd()) {
            slot = slotOfFloor.insert(&floor, int(floorSums_.size()));
            floorSums_.push_back(FloorSums{&floor, {}, {}});
        }
        // In load order, so a later element with the same id replaces the earlier one.
        index_.set(element.elementId, Owner{&element, slot.value()});
    }
}

std::vector<BarRecord> QTXRBQDataService::readBars(kvp::CTable* table)
{
    const TableRecords records(table, TableRecords::Order::Identifier);
    std::vector<BarRecord> bars;
    bars.reserve(std::size_t(records.count()));
    // An unreadable stream throws here, before any bar is summed.
    records.forEachStream(
        2, [&](const KVPDBRecord&, OvDbArchiveImpl& archive) { bars.push_back(BarRecord::fromStream(archive)); }, true);
    return bars;
}

void QTXRBQDataService::loadBars()
{
    if (!bars_.valid())
        return;
    for (const BarRecord& bar : bars_.get())
        addBar(bar);
}

void QTXRBQDataService::addBar(const BarRecord& bar)
{
    const bool toSecond = bar.redirected && redirectedBarTypes_.contains(bar.elementType);
    const Owner* found = index_.find(toSecond ? bar.secondOwnerId : bar.ownerId);
    if (!found)
        return;
    const RebarEntityRecord* owner = found->element;
    FloorSums& sums = floorSums_[std::size_t(found->floorSlot)];

    const double weight =
        double(bar.countFactor) * bar.weightFactor * double(owner->elementFactor1) * double(owner->elementFactor2);
    const qint64 count = qint64(owner->elementFactor1) * qint64(owner->elementFactor2);

    // The floor's own table holds the rest of the key: the owner's type, region and floor.
    BarSummaryKey key;
    key.redirected = bar.redirected;
    key.barLevel = bar.barLevel;
    key.diameterId = bar.diameterId;

    const auto at = sums.index.constFind(key);
    if (at != sums.index.constEnd()) {
        BarSummary& summary = sums.summaries[std::size_t(at.value())];
        summary.totalWeight += weight;
        summary.count += count;
        return;
    }
    BarSummary summary;
    summary.key = key;
    summary.diameter = bar.diameter;
    summary.totalWeight = weight;
    summary.count = count;
    summary.place = owner->place;
    sums.index.insert(key, int(sums.summaries.size()));
    sums.summaries.push_back(summary);
}

void QTXRBQDataService::placeSummaries()
{
    // A floor holds only its own summaries, so ordering each floor's by key gives every
    // floor its part of the one key order. Keys are unique: a plain sort will do.
    for (FloorSums& sums : floorSums_) {
        std::sort(sums.summaries.begin(), sums.summaries.end(),
                  [](const BarSummary& a, const BarSummary& b) { return a.key < b.key; });
        sums.floor->barSummaries = std::move(sums.summaries);
    }
    // The floors hold their copies now.
    floorSums_.clear();
    floorSums_.shrink_to_fit();
}

std::unique_ptr<FloorNode> QTXRBQDataService::newFloor() const
{
    return std::unique_ptr<FloorNode>(new RebarFloor());
}

void QTXRBQDataService::floorElements(const FloorNode& floor, IdListing& listing) const
{
    const auto& elements = static_cast<const RebarFloor&>(floor).rebarElements;
    listing.reserve(std::size_t(elements.size()));
    // The elements lie anywhere in the heap: each is asked for a few elements ahead.
    for (int i = 0; i < elements.size(); ++i) {
        if (i + 8 < elements.size())
            CompactJsonWriter::prefetch(elements[i + 8]);
        const auto* element = elements[i];
        listing.add(element->listingKey, element->listingName);
    }
}

JsonAnswer QTXRBQDataService::getRBQExportQty(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return JsonAnswer();
    return quantitiesText(static_cast<const RebarFloor*>(floor)->barSummaries);
}
