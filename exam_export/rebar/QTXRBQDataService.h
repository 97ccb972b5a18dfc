#ifndef QTX_RBQ_DATA_SERVICE_H
#define QTX_RBQ_DATA_SERVICE_H

#include "BarRecord.h"
#include "BarSummary.h"
#include "BarSummaryKey.h"
#include "IdMap.h"
#include "QTXExportDataService.h"
#include "RebarEntityRecord.h"
#include "RebarFloor.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace kvp {
class CTable;
}

// The rebar service: elements from "ReportEntTable" in the hierarchy, and every bar of
// "BarTable" weighed and summed per owner floor, bar level and diameter id.
class QTXRBQDataService : public QTXExportDataService {
public:
    // Opens and reads the database completely. status: 0 when the database was read,
    // 4 when it could not be opened or a record could not be read. Loading stops at the
    // first such error and keeps what was complete before it: a database that does not
    // open, or an unreadable element, leaves no hierarchy (the service answers as an
    // empty project); an unreadable bar leaves the elements without any summaries.
    QTXRBQDataService(const QString& databasePath, const QString& version, int& status);
    ~QTXRBQDataService() override;

    // The floor's bar summaries as {"value":[...]}, in key order; the empty text when the
    // type, region or floor is missing.
    JsonAnswer getRBQExportQty(int entTypeId, int regionId, int floorId) const;

protected:
    void loadEntities() override;
    std::unique_ptr<FloorNode> newFloor() const override;
    void floorElements(const FloorNode& floor, IdListing& listing) const override;

private:
    // Every bar of the table, in identifier order, read and decoded: it runs on a thread
    // while the elements are read.
    static std::vector<BarRecord> readBars(kvp::CTable* table);
    void loadBars();
    void addBar(const BarRecord& bar);
    void placeSummaries();

    // An element as bars find it: the record and the summing table of its floor.
    struct Owner {
        const RebarEntityRecord* element;
        int floorSlot;
    };
    // The summaries of one floor while bars are summed. Bars of one element meet one small
    // table, which stays in the cache, instead of one big table for the whole project.
    struct FloorSums {
        RebarFloor* floor;
        QHash<BarSummaryKey, int> index;
        std::vector<BarSummary> summaries; // in the order first met
    };

    std::deque<RebarEntityRecord> elements_; // in load order; floors and owners point into it
    IdMap<Owner> index_;
    QSet<int> redirectedBarTypes_;
    std::vector<FloorSums> floorSums_;
    std::future<std::vector<BarRecord>> bars_; // started with the elements
};

#endif
