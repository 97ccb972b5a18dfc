#ifndef QTX_RBQ_DATA_SERVICE_H
#define QTX_RBQ_DATA_SERVICE_H

#include "QTXExportDataService.h"
#include "RebarEntityRecord.h"

#include <memory>
#include <vector>

// The rebar service over "BarInfoData.KDB": rebar elements in the hierarchy and the
// floors' bar summaries.
class QTXRBQDataService : public QTXExportDataService
{
public:
    // Opens the database and loads everything. status: 0 when the database opened
    // and was read, 4 when opening or reading failed; the service then answers with
    // whatever it had loaded (after a failed open: nothing, as an empty project).
    QTXRBQDataService(const QString& databasePath, const QString& version, int& status);
    ~QTXRBQDataService() override;

    QString getRBQExportQty(int entTypeId, int regionId, int floorId) const;

protected:
    void loadEntities() override;
    QJsonObject floorElements(const FloorNode& floor) const override;

private:
    std::vector<std::unique_ptr<RebarEntityRecord>> elements_;
};

#endif
