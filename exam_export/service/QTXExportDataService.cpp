#include "QTXExportDataService.h"

#include "CTable.h"

#include <stdexcept>

QTXExportDataService::QTXExportDataService(const QString& databasePath, const QString& version)
    : databasePath_(databasePath), version_(version)
{}

QTXExportDataService::~QTXExportDataService() = default;

void QTXExportDataService::openServiceDatabase()
{
    if (!database_.open(databasePath_))
        throw std::runtime_error("open db failed!\n");
    loadEntities();
}

kvp::CTable* QTXExportDataService::table(const QString& name) const
{
    return database_.table(name);
}

FloorNode& QTXExportDataService::placeInHierarchy(const ElementPlace& place)
{
    std::unique_ptr<EntTypeNode>& type = types_[place.entTypeId];
    if (!type) {
        type.reset(new EntTypeNode());
        type->id = place.entTypeId;
        type->name = place.entTypeName;
    }
    std::unique_ptr<RegionNode>& region = type->regions[place.regionId];
    if (!region) {
        region.reset(new RegionNode());
        region->id = place.regionId;
        region->name = place.regionName;
    }
    std::unique_ptr<FloorNode>& floor = region->floors[place.floorId];
    if (!floor) {
        floor = newFloor();
        floor->id = place.floorId;
        floor->name = place.floorName;
    }
    return *floor;
}

const FloorNode* QTXExportDataService::findFloor(int entTypeId, int regionId, int floorId) const
{
    const auto type = types_.find(entTypeId);
    if (type == types_.end())
        return nullptr;
    const auto region = type->second->regions.find(regionId);
    if (region == type->second->regions.end())
        return nullptr;
    const auto floor = region->second->floors.find(floorId);
    return floor == region->second->floors.end() ? nullptr : floor->second.get();
}

FloorNode* QTXExportDataService::findFloor(int entTypeId, int regionId, int floorId)
{
    return const_cast<FloorNode*>(
        static_cast<const QTXExportDataService*>(this)->findFloor(entTypeId, regionId, floorId));
}

JsonAnswer QTXExportDataService::listingText() const
{
    CompactJsonWriter out(answer_);
    listing_.write(out);
    return out.takeAnswer();
}

JsonAnswer QTXExportDataService::entTypeListing() const
{
    for (const auto& type : types_)
        listing_.add(type.first, type.second->name);
    return listingText();
}

JsonAnswer QTXExportDataService::regionListing(int entTypeId) const
{
    const auto type = types_.find(entTypeId);
    if (type == types_.end())
        return JsonAnswer();
    for (const auto& region : type->second->regions)
        listing_.add(region.first, region.second->name);
    return listingText();
}

JsonAnswer QTXExportDataService::floorListing(int entTypeId, int regionId) const
{
    const auto type = types_.find(entTypeId);
    if (type == types_.end())
        return JsonAnswer();
    const auto region = type->second->regions.find(regionId);
    if (region == type->second->regions.end())
        return JsonAnswer();
    for (const auto& floor : region->second->floors)
        listing_.add(floor.first, floor.second->name);
    return listingText();
}

JsonAnswer QTXExportDataService::elementListing(int entTypeId, int regionId, int floorId) const
{
    const FloorNode* floor = findFloor(entTypeId, regionId, floorId);
    if (!floor)
        return JsonAnswer();
    floorElements(*floor, listing_);
    return listingText();
}
