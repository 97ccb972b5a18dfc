#ifndef CIVIL_TESTS_CIVIL_QUANTITY_TABLES_H
#define CIVIL_TESTS_CIVIL_QUANTITY_TABLES_H

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Quantity tables of "Quantity.KDB" for kdb-tool descriptions, in the layouts the
// civil service reads, so that each test case states only the values it is about.
namespace fixture {

enum class WorkTable { BillOfQuantities, Norm };

struct WorkRow {
    int elementId;
    QString code;
    QString description;
    double quantity;
};

// The full stream of one work row: 44 values for the bill of quantities, 43 for the norm.
QJsonArray workStream(WorkTable kind, const WorkRow& row);
// "BQEntWorkSumQty" or "NormEntWorkSumQtyDetail" with one record per row.
QJsonObject workTable(WorkTable kind, const QList<WorkRow>& rows);
// A work table whose records carry the given streams as they are (for damaged rows).
QJsonObject workTableOfStreams(WorkTable kind, const QList<QPair<int, QJsonArray>>& rows);

// The 14 values of a "ReportQty" stream.
QJsonArray reportStream(const QString& qtyCode, const QString& unit, double quantity);

// One "ReportQty" record; a null stream value leaves the column absent.
struct ReportRow {
    int id;
    int elementId;
    QString simExprBQ;
    QString parExprBQ;
    QJsonValue reportBQ;
    QString simExprNorm;
    QString parExprNorm;
    QJsonValue reportNorm;
};
QJsonObject reportQtyTable(const QList<ReportRow>& rows);

// One row of "BQReportQty" or "NormReportQty": the 18-value stream names the element.
struct OlderReportRow {
    int id;
    int elementId;
    QString qtyCode;
    QString unit;
    double quantity;
};
QJsonArray olderReportStream(const OlderReportRow& row);
QJsonObject olderReportTable(const QString& name, const QList<OlderReportRow>& rows);

} // namespace fixture

#endif
