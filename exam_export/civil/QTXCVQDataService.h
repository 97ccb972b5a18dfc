#ifndef QTX_CVQ_DATA_SERVICE_H
#define QTX_CVQ_DATA_SERVICE_H

#include "CivilEntityRecord.h"
#include "CivilFloor.h"
#include "IdMap.h"
#include "QTXExportDataService.h"
#include "ReportQtyRecord.h"
#include "ReportQtySums.h"
#include "WorkQtyRecord.h"
#include "WorkQtySums.h"

#include <deque>
#include <memory>
#include <vector>

// The civil-quantity service over "Quantity.KDB": civil elements from "ZEPLReportEnt"
// in the hierarchy, and the floors' work and report quantities.
class QTXCVQDataService : public QTXExportDataService {
public:
    // Opens the database and loads everything. status: 0 when the database opened
    // and was read, 3 when opening or reading failed; the service then answers with
    // whatever it had loaded (after a failed open: nothing, as an empty project).
    QTXCVQDataService(const QString& databasePath, const QString& version, int& status);
    ~QTXCVQDataService() override;

    JsonAnswer getCVQBQWorkQty(int entTypeId, int regionId, int floorId) const;
    JsonAnswer getCVQNormWorkQty(int entTypeId, int regionId, int floorId) const;
    JsonAnswer getCVQReportQty(int entTypeId, int regionId, int floorId) const;

    // The element with this id (the last one read when ids repeat), or null.
    const CivilEntityRecord* element(int elementId) const;

protected:
    void loadEntities() override;
    std::unique_ptr<FloorNode> newFloor() const override;
    void floorElements(const FloorNode& floor, IdListing& listing) const override;

private:
    // Sums one work-quantity table per description and code over the whole project, each
    // sum to go on the floor of the element whose row came first. Reads only its own table
    // and the element index: it runs on a thread.
    // The groups in ascending key order.
    std::vector<WorkQtyGroup> sumWorkQty(const QString& tableName, WorkQtyRecord::Layout layout) const;
    // Puts the groups on their floors' lists, in their order.
    void placeWorkQtyGroups(std::vector<WorkQtyGroup> groups, std::vector<WorkQtyGroup> CivilFloor::*list);
    // Report rows of "ReportQty" (projects from version 1195 on) summed per element and code.
    ReportQtySums sumReportQty() const;
    // The same of "BQReportQty", or of "NormReportQty" when the former has none.
    ReportQtySums sumOlderReportQty() const;
    // Puts the groups, in their order, on the floors of their elements.
    void placeReportGroups(const std::vector<ReportQtySums::Group>& groups);
    // The civil floor at a place, or null when the hierarchy does not hold it.
    const CivilFloor* floorAt(int entTypeId, int regionId, int floorId) const;
    CivilFloor* floorAt(const ElementPlace& place);

    std::deque<CivilEntityRecord> elements_; // in load order; floors and sums point into it
    IdMap<const CivilEntityRecord*> index_;
};

#endif
