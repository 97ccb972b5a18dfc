#include "RebarFixture.h"

namespace fixture {

namespace {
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
QJsonObject s(const QJsonArray& v)
{
    return {{QStringLiteral("stream"), v}};
}
QString unused()
{
    return QStringLiteral("unused");
}

QJsonObject streamTable(const QString& name, const QString& idType, const QList<StreamRecord>& list)
{
    QJsonArray records;
    for (const StreamRecord& record : list)
        records.append(QJsonArray{record.id, record.stream});
    return table(name, {field(QStringLiteral("ID"), idType), field(QStringLiteral("Data"), QStringLiteral("stream"))},
                 records);
}
} // namespace

QJsonArray rebarElementStream(const RebarElement& e)
{
    // The values the service does not use are set to something other than the used
    // ones beside them, so a read of the wrong position shows.
    return {i(e.floorId),
            b(true),
            i(e.entTypeId),
            i(-1),
            i(-2),
            i(-3),
            i(e.factor2),
            i(e.regionId),
            r(9.5),
            b(false),
            i(-4),
            t(e.entTypeName),
            t(unused()),
            t(unused()),
            t(e.regionName),
            t(unused()),
            t(e.floorName),
            t(unused()),
            s({i(77), t(QStringLiteral("inner"))}),
            t(unused()),
            t(unused()),
            t(e.listingName),
            i(e.listingKey),
            i(e.factor1),
            t(unused())};
}

QJsonArray barStream(const Bar& x)
{
    return {i(-1),
            b(x.redirected),
            i(-2),
            i(x.owner),
            i(x.diameterId),
            i(x.barLevel),
            i(x.countFactor),
            i(-3),
            i(-4),
            i(-5),
            i(-6),
            i(x.elementType),
            i(-7),
            i(-8),
            i(-9),
            i(-10),
            i(-11),
            i(-12),
            r(x.diameter),
            r(99.25),
            r(x.weightFactor),
            t(unused()),
            t(unused()),
            t(unused()),
            t(unused()),
            t(unused()),
            i(x.secondOwner),
            i(-13),
            i(-14)};
}

QJsonObject rebarElementTable(const QList<StreamRecord>& records)
{
    return streamTable(QStringLiteral("ReportEntTable"), QStringLiteral("int64"), records);
}

QJsonObject barTable(const QList<StreamRecord>& records)
{
    return streamTable(QStringLiteral("BarTable"), QStringLiteral("int"), records);
}

QJsonObject rebarElementTable(const QList<RebarElement>& elements)
{
    QList<StreamRecord> records;
    for (const RebarElement& e : elements)
        records.append({e.id, rebarElementStream(e)});
    // The list holds StreamRecord, so this picks the other overload and does not recurse.
    return rebarElementTable(records);
}

QJsonObject barTable(const QList<Bar>& bars)
{
    // Bars are numbered in the order given, which is also the order they are read in.
    QList<StreamRecord> records;
    // Raised before use, so three bars get the ids 1, 2 and 3.
    qint64 id = 0;
    for (const Bar& x : bars)
        records.append({++id, barStream(x)});
    return barTable(records);
}

ProjectBuilder rebarProject(const QList<QJsonObject>& barInfoTables)
{
    ProjectBuilder p;
    p.addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")));
    p.addDatabase(QStringLiteral("BarInfoData.KDB"), database(barInfoTables));
    return p;
}

ProjectBuilder rebarProject(const QList<RebarElement>& elements, const QList<Bar>& bars)
{
    return rebarProject({rebarElementTable(elements), barTable(bars)});
}

} // namespace fixture
