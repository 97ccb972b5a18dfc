#include "CivilBenchProject.h"

#include "KdbWriter.h"
#include "StreamEncoder.h"

#include <QStringList>
#include <QVariant>

using kvp::FieldType;

namespace {
const char* const kTypeNames[] = {"Wall",  "Column",  "Beam", "Slab",    "Door",   "Window",
                                  "Stair", "Footing", "Ramp", "Parapet", "Lintel", "Screed"};
const char* const kWorkWords[] = {"C30 concrete",  "Brick masonry", "Formwork", "Plastering",
                                  "Waterproofing", "Tiling",        "Painting", "Backfill"};
const char* const kReportCodes[] = {"TJ", "MJ", "TJ", "CD"};

int floorRegion(int floorId, int floors, int regions)
{
    // Rounds up so that no floor lands past the last region. 200 floors in 4 regions give 50 each,
    // so floor 51 is in region 2. With 5 floors in 4 regions each takes 2, floor 5 falls in region
    // 3 and region 4 stays empty.
    const int perRegion = (floors + regions - 1) / regions;
    return (floorId - 1) / perRegion + 1;
}

// One element's place: floors cycle fastest so every floor holds every type.
struct Place {
    int floorId, regionId, typeIndex;
};

// Element ids start at 1. With 200 floors and 12 types, element 405 has i = 404, which gives floor
// 5, region 1 and type index 2, "Beam". The pattern repeats after floors times types elements,
// 2400 here, and a project needs that many before every floor holds every type.
Place placeOf(int elementId, const CivilBenchProject::Sizes& s)
{
    const int i = elementId - 1;
    Place p;
    p.floorId = i % s.floors + 1;
    p.regionId = floorRegion(p.floorId, s.floors, s.regions);
    p.typeIndex = (i / s.floors) % s.entityTypes;
    return p;
}

QByteArray elementStream(int elementId, const CivilBenchProject::Sizes& s)
{
    // The values carry no names, so their order and types are the format. The region and floor
    // texts repeat the "Zone" and "F" descriptions that writeProjectDatabase stores.
    const Place p = placeOf(elementId, s);
    StreamEncoder e;
    e.writeInt(p.floorId)
        .writeBool(true)
        .writeText(QStringLiteral("%1-%2").arg(QLatin1String(kTypeNames[p.typeIndex])).arg(elementId))
        .writeText(QStringLiteral("GUID-%1").arg(elementId))
        .writeInt(elementId % 7)
        .writeText(QStringLiteral("F%1").arg(p.floorId))
        .writeReal(3.3 * p.floorId)
        .writeInt(p.regionId)
        .writeText(QStringLiteral("Zone %1").arg(p.regionId))
        .writeInt(101 + p.typeIndex)
        .writeText(QLatin1String(kTypeNames[p.typeIndex]))
        .writeBool(false)
        .writeInt(0)
        .writeInt(elementId % 3);
    return e.bytes();
}

// The 44-value bill-of-quantities row and the 43-value norm row share their first eight
// values; what follows only has to have the right types.
QByteArray workStream(bool norm, const QString& code, const QString& description, double quantity)
{
    StreamEncoder e;
    e.writeText(code).writeText(description);
    for (int k = 0; k < 5; ++k)
        e.writeInt(k);
    e.writeReal(quantity).writeBool(true).writeBool(false);
    const QString unit = QStringLiteral("m3");
    if (!norm) {
        e.writeInt(1)
            .writeText(unit)
            .writeInt(2)
            .writeBool(false)
            .writeInt(3)
            .writeInt(4)
            .writeBool(true)
            .writeInt(5)
            .writeBool(false);
        e.writeText(QString()).writeText(unit).writeText(QStringLiteral("L*W*H"));
    } else {
        e.writeInt(1).writeInt(2).writeText(unit).writeInt(3).writeInt(4).writeInt(5).writeBool(false).writeBool(true);
        e.writeText(unit).writeText(QStringLiteral("L*W*H"));
    }
    for (int k = 0; k < 5; ++k)
        e.writeReal(quantity * k);
    for (int k = 0; k < 6; ++k)
        e.writeText(k == 0 ? description.left(8) : QString());
    e.writeInt(6).writeInt(7).writeText(QString()).writeBool(false).writeInt(8).writeInt(9).writeText(QString());
    if (!norm)
        e.writeInt(10).writeInt(11).writeBool(false).writeBool(true);
    else
        e.writeInt(10).writeBool(false).writeBool(true).writeInt(11).writeInt(12);
    return e.bytes();
}

QByteArray reportStream(const QString& qtyCode, double quantity)
{
    StreamEncoder e;
    e.writeInt(1)
        .writeText(qtyCode)
        .writeText(QStringLiteral("Volume"))
        .writeInt(2)
        .writeText(QStringLiteral("m3"))
        .writeBool(true);
    for (int k = 0; k < 4; ++k)
        e.writeInt(k);
    e.writeBool(false).writeBool(false).writeInt(0).writeReal(quantity);
    return e.bytes();
}
} // namespace

CivilBenchProject::CivilBenchProject(const Sizes& sizes) : sizes_(sizes) {}

// Returns false in every case, so a caller can record the reason and leave in one statement.
bool CivilBenchProject::fail(const QString& what, const QString& why)
{
    error_ = what + QStringLiteral(": ") + why;
    return false;
}

bool CivilBenchProject::write(const QString& folder)
{
    if (sizes_.elements < 1 || sizes_.floors < 1 || sizes_.regions < 1 || sizes_.regions > sizes_.floors
        || sizes_.entityTypes < 1 || sizes_.entityTypes > int(sizeof kTypeNames / sizeof *kTypeNames)
        || sizes_.workRows < 0 || sizes_.reportRows < 0 || sizes_.workKeys < 1)
        return fail(QStringLiteral("sizes"), QStringLiteral("out of range"));
    return writeProjectDatabase(folder + QStringLiteral("/ProjectData.KDB"))
           && writeQuantityDatabase(folder + QStringLiteral("/Quantity.KDB"));
}

bool CivilBenchProject::writeProjectDatabase(const QString& path)
{
    kvp::KdbWriter w;
    // addTable stores each table's number here, and addRecord uses it to choose the table.
    int version = 0, region = 0, floor = 0;
    if (!w.create(path)
        || !w.addTable(QStringLiteral("VersionInfo"), {{QStringLiteral("ProjectDataVersion"), FieldType::Text}},
                       &version)
        || !w.addTable(QStringLiteral("Region"),
                       {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("Description"), FieldType::Text}},
                       &region)
        || !w.addTable(QStringLiteral("Floor"),
                       {{QStringLiteral("RegionID"), FieldType::Int},
                        {QStringLiteral("ID"), FieldType::Int},
                        {QStringLiteral("Description"), FieldType::Text},
                        {QStringLiteral("Code"), FieldType::Text}},
                       &floor)
        || !w.addRecord(version, {QString(QStringLiteral("1200"))}))
        return fail(path, w.error());
    for (int r = 1; r <= sizes_.regions; ++r)
        if (!w.addRecord(region, {r, QStringLiteral("Zone %1").arg(r)}))
            return fail(path, w.error());
    // Floor ids run on through the regions and do not restart, so a floor id alone names one floor
    // in this project.
    for (int f = 1; f <= sizes_.floors; ++f)
        if (!w.addRecord(floor, {floorRegion(f, sizes_.floors, sizes_.regions), f, QStringLiteral("F%1").arg(f),
                                 QString::number(f)}))
            return fail(path, w.error());
    if (!w.finish())
        return fail(path, w.error());
    return true;
}

bool CivilBenchProject::writeQuantityDatabase(const QString& path)
{
    kvp::KdbWriter w;
    int ent = 0, bq = 0, norm = 0, report = 0;
    const std::vector<std::pair<QString, FieldType>> workFields = {{QStringLiteral("EntID"), FieldType::Int},
                                                                   {QStringLiteral("QtyData"), FieldType::Stream}};
    if (!w.create(path)
        || !w.addTable(QStringLiteral("ZEPLReportEnt"),
                       {{QStringLiteral("ID"), FieldType::Int}, {QStringLiteral("EntData"), FieldType::Stream}}, &ent)
        || !w.addTable(QStringLiteral("BQEntWorkSumQty"), workFields, &bq)
        || !w.addTable(QStringLiteral("NormEntWorkSumQtyDetail"), workFields, &norm)
        || !w.addTable(QStringLiteral("ReportQty"),
                       {{QStringLiteral("ID"), FieldType::Int},
                        {QStringLiteral("EntID"), FieldType::Int},
                        {QStringLiteral("Remark"), FieldType::Text},
                        {QStringLiteral("SimExprBQ"), FieldType::Text},
                        {QStringLiteral("ParExprBQ"), FieldType::Text},
                        {QStringLiteral("ReportBQ"), FieldType::Stream},
                        {QStringLiteral("SimExprNorm"), FieldType::Text},
                        {QStringLiteral("ParExprNorm"), FieldType::Text},
                        {QStringLiteral("ReportNorm"), FieldType::Stream}},
                       &report))
        return fail(path, w.error());

    for (int id = 1; id <= sizes_.elements; ++id)
        if (!w.addRecord(ent, {id, elementStream(id, sizes_)}))
            return fail(path, w.error());

    // Rows visit the elements in turn; every 997th row names an element the project lacks.
    for (int kind = 0; kind < 2; ++kind) {
        const int rows = kind == 0 ? sizes_.workRows / 2 : sizes_.workRows - sizes_.workRows / 2;
        for (int j = 0; j < rows; ++j) {
            const int elementId = j % 997 == 996 ? sizes_.elements + 1 + j : j % sizes_.elements + 1;
            const int k = int((qint64(j) * 7919) % sizes_.workKeys);
            const QString code = QStringLiteral("0%1").arg(10101001 + k);
            const QString description = QStringLiteral("%1 grade %2").arg(QLatin1String(kWorkWords[k % 8])).arg(k / 8);
            const double quantity = (j % 1000) * 0.013 + 0.1;
            if (!w.addRecord(kind == 0 ? bq : norm, {elementId, workStream(kind == 1, code, description, quantity)}))
                return fail(path, w.error());
        }
    }

    // Four rows per element, two of them for one code; every 50th row has no bill-of-quantities
    // expression and is left out, every 10th is marked "#".
    for (int r = 0; r < sizes_.reportRows; ++r) {
        const int elementId = r / 4 % sizes_.elements + 1;
        const QString filter = r % 50 == 49 ? QString() : r % 10 == 3 ? QStringLiteral("#") : QStringLiteral("L*H");
        const QString code = QLatin1String(kReportCodes[r % 4]);
        if (!w.addRecord(report, {r + 1, elementId, QString(), filter, QString(),
                                  reportStream(code, 0.25 * (r % 17) + 1.0), QString(), QString(), QVariant()}))
            return fail(path, w.error());
    }
    if (!w.finish())
        return fail(path, w.error());
    return true;
}
