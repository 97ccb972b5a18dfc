#ifndef QTX_EXPORT_DATA_SERVICE_H
#define QTX_EXPORT_DATA_SERVICE_H

#include "CompactJsonWriter.h"
#include "ElementPlace.h"
#include "EntTypeNode.h"
#include "IdListing.h"
#include "JsonAnswer.h"
#include "JsonScratch.h"
#include "KdbConnection.h"
#include "MemberRuns.h"

#include <QString>
#include <map>
#include <memory>

namespace kvp {
class CTable;
}

// Common part of the civil and rebar services: the service's own database and its
// elements in the hierarchy entity type > region > floor, with the four listings.
class QTXExportDataService {
public:
    QTXExportDataService(const QString& databasePath, const QString& version);
    virtual ~QTXExportDataService();
    QTXExportDataService(const QTXExportDataService&) = delete;
    QTXExportDataService& operator=(const QTXExportDataService&) = delete;

    // Listings: JSON objects of id (decimal) to name, in UTF-8 as every answer of the
    // services. A type, region or floor that the hierarchy does not hold gives the empty text.
    // Answers are written for good, straight where the host reads them (AnswerBlocks); they
    // are asked for one at a time, as every export runs alone.
    JsonAnswer entTypeListing() const;
    JsonAnswer regionListing(int entTypeId) const;
    JsonAnswer floorListing(int entTypeId, int regionId) const;
    JsonAnswer elementListing(int entTypeId, int regionId, int floorId) const;

    const QString& databasePath() const { return databasePath_; }
    const QString& version() const { return version_; }

protected:
    // Reads the service's elements from its open database into the hierarchy.
    virtual void loadEntities() = 0;
    // A new, empty floor of this service's kind: every floor of the hierarchy is one.
    virtual std::unique_ptr<FloorNode> newFloor() const = 0;
    // The listing members of one floor's elements of this service's kind.
    virtual void floorElements(const FloorNode& floor, IdListing& listing) const = 0;

    // Opens the database and loads the elements; throws std::runtime_error
    // "open db failed!\n" when the database refuses to open (an empty path included).
    void openServiceDatabase();
    // The table of the open database, or null when it is missing.
    kvp::CTable* table(const QString& name) const;

    // The floor node at an element's place, created on the way with the place's names when
    // a level is missing; the first element met names each node.
    FloorNode& placeInHierarchy(const ElementPlace& place);
    // The floor node, or null when the type, region or floor is missing.
    const FloorNode* findFloor(int entTypeId, int regionId, int floorId) const;
    FloorNode* findFloor(int entTypeId, int regionId, int floorId);

    // {"value":[...]} for one floor's quantity items, each writing its own object
    // (writeJson) straight into the answer's text, the texts of the items a few places
    // ahead asked for meanwhile (prefetch).
    template <typename Items>
    JsonAnswer quantitiesText(const Items& items) const
    {
        constexpr std::size_t kAhead = 4;
        CompactJsonWriter out(answer_);
        // About what an item takes, so that a floor's answer is rarely copied to grow.
        out.reserve(16 + static_cast<int>(items.size()) * 320);
        out.beginObject();
        out.key("value");
        out.beginArray();
        MemberRuns runs;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kAhead < items.size())
                items[i + kAhead].prefetch();
            items[i].writeJson(out, runs);
        }
        out.endArray();
        out.endObject();
        return out.takeAnswer();
    }

private:
    // The listing gathered in listing_, written into the answer buffer.
    JsonAnswer listingText() const;

    // Kept from answer to answer: reals come back from floor to floor.
    mutable JsonScratch answer_;
    mutable IdListing listing_;
    QString databasePath_;
    QString version_;
    KdbConnection database_;
    std::map<int, std::unique_ptr<EntTypeNode>> types_;
};

#endif
