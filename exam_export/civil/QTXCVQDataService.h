#ifndef QTX_CVQ_DATA_SERVICE_H
#define QTX_CVQ_DATA_SERVICE_H

#include "CivilEntityRecord.h"
#include "QTXExportDataService.h"
#include "ReportQtyRecord.h"
#include "WorkQtyRecord.h"

#include <QHash>
#include <unordered_map>
#include <memory>
#include <vector>

// The civil-quantity service over "Quantity.KDB": civil elements from "ZEPLReportEnt"
// in the hierarchy, and the floors' work and report quantities.
class QTXCVQDataService : public QTXExportDataService
{
public:
    // Opens the database and loads everything. status: 0 when the database opened
    // and was read, 3 when opening or reading failed; the service then answers with
    // whatever it had loaded (after a failed open: nothing, as an empty project).
    QTXCVQDataService(const QString& databasePath, const QString& version, int& status);
    ~QTXCVQDataService() override;

    QString getCVQBQWorkQty(int entTypeId, int regionId, int floorId) const;
    QString getCVQNormWorkQty(int entTypeId, int regionId, int floorId) const;
    QString getCVQReportQty(int entTypeId, int regionId, int floorId) const;

    // The element with this id (the last one read when ids repeat), or null.
    const CivilEntityRecord* element(int elementId) const;

protected:
    void loadEntities() override;
    QJsonObject floorElements(const FloorNode& floor) const override;

private:
    using WorkQtyList = std::vector<std::unique_ptr<WorkQtyGroup>>;
    // Groups are gathered in hash maps and put in key text order only once, when placed.
    struct KeyHash
    {
        std::size_t operator()(const QString& key) const noexcept { return qHash(key); }
    };
    // Report rows summed per element and code.
    using ReportGroups = std::unordered_map<QString, ReportQtyRecord, KeyHash>;

    // Sums one work-quantity table per description and code over the whole project and
    // puts each group on the floor of the element whose row came first.
    void loadWorkQtyGroups(const QString& tableName, WorkQtyRecord::Layout layout, WorkQtyList FloorNode::*list);
    // Report rows of "ReportQty" (projects from version 1195 on).
    void loadReportQty();
    // Report rows of "BQReportQty", or of "NormReportQty" when the former has none.
    void loadOlderReportQty();
    static void addReportRow(ReportGroups& groups, ReportQtyRecord row);
    void placeReportGroups(const ReportGroups& groups);

    std::vector<std::unique_ptr<CivilEntityRecord>> elements_;
    QHash<int, CivilEntityRecord*> index_;
};

#endif
