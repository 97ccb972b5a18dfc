/*
 * Builds the JSON descriptions of the quantity tables a test project holds. Each row becomes a
 * stream of typed values in which the few values a test names sit at fixed positions and filler()
 * supplies the rest; the streams then become records of a table with its column list. Streams must
 * be built front to back, because filler() derives each value from the stream's current length.
 * workTable() goes through workTableOfStreams(), which a test can also call directly with a stream
 * it has cut short.
 */
#include "CivilQuantityTables.h"

#include "ProjectBuilder.h"

namespace fixture {

namespace {
// The type goes along as the key, because a bare JSON number would not tell the int 1 from the
// real 1.0.
QJsonObject i(int v)
{
    return {{QStringLiteral("int"), v}};
}
QJsonObject b(bool v)
{
    return {{QStringLiteral("bool"), v}};
}
QJsonObject t(const QString& v)
{
    return {{QStringLiteral("text"), v}};
}
QJsonObject r(double v)
{
    return {{QStringLiteral("real"), v}};
}

// Appends values of the given types ('i', 'r', 'b', 't'), each one different, so a
// reader that takes the wrong position reads a visible wrong value or fails on the type.
void filler(QJsonArray& stream, const char* types)
{
    for (const char* c = types; *c; ++c) {
        // Counted over the whole stream, not within types: after a code and a description the
        // first 'i' gives 1002 and the next 1003.
        const int n = stream.size();
        switch (*c) {
        case 'i': stream.append(i(1000 + n)); break;
        case 'r': stream.append(r(n + 0.5)); break;
        case 'b': stream.append(b(n % 2 == 0)); break;
        case 't': stream.append(t(QStringLiteral("v%1").arg(n))); break;
        }
    }
}

QString workTableName(WorkTable kind)
{
    return kind == WorkTable::BillOfQuantities ? QStringLiteral("BQEntWorkSumQty")
                                               : QStringLiteral("NormEntWorkSumQtyDetail");
}

QJsonArray idAndStreamFields()
{
    return {field(QStringLiteral("EntID"), QStringLiteral("int")),
            field(QStringLiteral("Data"), QStringLiteral("stream"))};
}
} // namespace

QJsonArray workStream(WorkTable kind, const WorkRow& row)
{
    // In both layouts the code is at position 0, the description at 1 and the quantity at 7. The
    // layouts first differ in type at position 11, a text for the bill of quantities and an int
    // for the norm.
    QJsonArray s{t(row.code), t(row.description)};
    filler(s, "iiiii");
    s.append(r(row.quantity));
    if (kind == WorkTable::BillOfQuantities)
        filler(s, "bbitibiibibtttrrrrrttttttiitbiitiibb");
    else
        filler(s, "bbiitiiibbttrrrrrttttttiitbiitibbii");
    return s;
}

QJsonObject workTable(WorkTable kind, const QList<WorkRow>& rows)
{
    QList<QPair<int, QJsonArray>> streams;
    for (const WorkRow& row : rows)
        streams.append(qMakePair(row.elementId, workStream(kind, row)));
    return workTableOfStreams(kind, streams);
}

QJsonObject workTableOfStreams(WorkTable kind, const QList<QPair<int, QJsonArray>>& rows)
{
    QJsonArray records;
    for (const auto& row : rows)
        records.append(QJsonArray{row.first, row.second});
    return table(workTableName(kind), idAndStreamFields(), records);
}

QJsonArray reportStream(const QString& qtyCode, const QString& unit, double quantity)
{
    // The code is at position 1, the unit at 4 and the quantity at 13, the last place, so a stream
    // cut by one value loses its quantity.
    QJsonArray s{i(7), t(qtyCode)};
    filler(s, "ti");
    s.append(t(unit));
    filler(s, "biiiibbi");
    s.append(r(quantity));
    return s;
}

QJsonObject reportQtyTable(const QList<ReportRow>& rows)
{
    QJsonArray records;
    for (const ReportRow& row : rows)
        records.append(QJsonArray{row.id, row.elementId, QStringLiteral("remark"), row.simExprBQ, row.parExprBQ,
                                  row.reportBQ, row.simExprNorm, row.parExprNorm, row.reportNorm});
    return table(QStringLiteral("ReportQty"),
                 {field(QStringLiteral("ID"), QStringLiteral("int")),
                  field(QStringLiteral("EntID"), QStringLiteral("int")),
                  field(QStringLiteral("Remark"), QStringLiteral("text")),
                  field(QStringLiteral("SimExprBQ"), QStringLiteral("text")),
                  field(QStringLiteral("ParExprBQ"), QStringLiteral("text")),
                  field(QStringLiteral("ReportBQ"), QStringLiteral("stream")),
                  field(QStringLiteral("SimExprNorm"), QStringLiteral("text")),
                  field(QStringLiteral("ParExprNorm"), QStringLiteral("text")),
                  field(QStringLiteral("ReportNorm"), QStringLiteral("stream"))},
                 records);
}

QJsonArray olderReportStream(const OlderReportRow& row)
{
    // The element id is at position 1, the code at 2, the quantity at 6 and the unit at 12; the
    // five values after the unit are filler.
    QJsonArray s{i(7), i(row.elementId), t(row.qtyCode)};
    filler(s, "iii");
    s.append(r(row.quantity));
    filler(s, "ttbit");
    s.append(t(row.unit));
    filler(s, "bibii");
    return s;
}

QJsonObject olderReportTable(const QString& name, const QList<OlderReportRow>& rows)
{
    QJsonArray records;
    for (const OlderReportRow& row : rows)
        // Column 1 deliberately differs from the element id the stream names.
        records.append(QJsonArray{row.id, olderReportStream(row)});
    return table(
        name,
        {field(QStringLiteral("ID"), QStringLiteral("int")), field(QStringLiteral("Data"), QStringLiteral("stream"))},
        records);
}

} // namespace fixture
