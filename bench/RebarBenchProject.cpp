#include "RebarBenchProject.h"

#include "KdbWriter.h"
#include "StreamEncoder.h"

#include <QDir>
#include <QVariant>

namespace {

const int kEntTypes = 8;
const int kRegions = 2;
const int kFloorsPerRegion = 25;
// The bar loop draws indexes below 8 for this table and below 12 for the next one, so those
// numbers must change with the table lengths.
const int kRedirectedTypes[] = {19, 22, 23, 48, 49, 50, 71, 73};
const double kDiameters[] = {6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 32};

} // namespace

RebarBenchProject::RebarBenchProject(int elements, int bars) : elements_(elements), bars_(bars) {}

unsigned RebarBenchProject::next()
{
    // A fixed linear congruential sequence: the same counts give the same project.
    seed_ = seed_ * 1103515245u + 12345u;
    // Unsigned arithmetic wraps, which the sequence relies on. The low eight bits are dropped
    // because they repeat after short periods in such a generator. The result fits 24 bits, so
    // converting it to int cannot overflow.
    return (seed_ >> 8) & 0xffffffu;
}

bool RebarBenchProject::write(const QString& folder)
{
    const QDir dir(folder);
    return writeProjectDatabase(dir.filePath(QStringLiteral("ProjectData.KDB")))
           && writeBarDatabase(dir.filePath(QStringLiteral("BarInfoData.KDB")));
}

bool RebarBenchProject::writeProjectDatabase(const QString& path)
{
    kvp::KdbWriter w;
    int version = 0, region = 0, floor = 0;
    bool ok = w.create(path)
              && w.addTable(QStringLiteral("VersionInfo"),
                            {{QStringLiteral("ID"), kvp::FieldType::Int},
                             {QStringLiteral("ProjectDataVersion"), kvp::FieldType::Text}},
                            &version)
              && w.addTable(
                  QStringLiteral("Region"),
                  {{QStringLiteral("ID"), kvp::FieldType::Int}, {QStringLiteral("Description"), kvp::FieldType::Text}},
                  &region)
              && w.addTable(QStringLiteral("Floor"),
                            {{QStringLiteral("RegionID"), kvp::FieldType::Int},
                             {QStringLiteral("ID"), kvp::FieldType::Int},
                             {QStringLiteral("Description"), kvp::FieldType::Text},
                             {QStringLiteral("Code"), kvp::FieldType::Text}},
                            &floor)
              && w.addRecord(version, {1, QStringLiteral("1195")});
    for (int r = 1; ok && r <= kRegions; ++r) {
        ok = w.addRecord(region, {r, QStringLiteral("Region %1").arg(r)});
        for (int f = 1; ok && f <= kFloorsPerRegion; ++f)
            ok = w.addRecord(floor, {r, f, QStringLiteral("%1F").arg(f), QString::number(f)});
    }
    ok = ok && w.finish();
    if (!ok)
        error_ = path + QStringLiteral(": ") + w.error();
    return ok;
}

bool RebarBenchProject::writeBarDatabase(const QString& path)
{
    kvp::KdbWriter w;
    int elementTable = 0, barTable = 0;
    bool ok =
        w.create(path)
        && w.addTable(QStringLiteral("ReportEntTable"),
                      {{QStringLiteral("ID"), kvp::FieldType::Int64}, {QStringLiteral("Data"), kvp::FieldType::Stream}},
                      &elementTable)
        && w.addTable(QStringLiteral("BarTable"),
                      {{QStringLiteral("ID"), kvp::FieldType::Int}, {QStringLiteral("Data"), kvp::FieldType::Stream}},
                      &barTable);

    const QByteArray embedded = StreamEncoder().writeInt(1).writeText(QStringLiteral("shape")).bytes();
    for (int e = 1; ok && e <= elements_; ++e) {
        const int typeIndex = (e - 1) % kEntTypes;
        const int entTypeId = 500 + typeIndex;
        const int regionId = 1 + ((e - 1) / kEntTypes) % kRegions;
        const int floorId = 1 + ((e - 1) / (kEntTypes * kRegions)) % kFloorsPerRegion;
        StreamEncoder s;
        s.writeInt(floorId)
            .writeBool(true)
            .writeInt(entTypeId)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeInt(1 + int(next() % 2)) // second element factor
            .writeInt(regionId)
            .writeReal(1.5)
            .writeBool(false)
            .writeInt(0)
            .writeText(QStringLiteral("Type %1").arg(entTypeId))
            .writeText(QString())
            .writeText(QString())
            .writeText(QStringLiteral("Region %1").arg(regionId))
            .writeText(QString())
            .writeText(QStringLiteral("%1F").arg(floorId))
            .writeText(QString())
            .writeStream(embedded)
            .writeText(QString())
            .writeText(QString())
            .writeText(QStringLiteral("Element %1").arg(e))
            .writeInt(e)                   // listing key
            .writeInt(1 + int(next() % 3)) // first element factor
            .writeText(QString());
        ok = w.addRecord(elementTable, {qint64(e), s.bytes()});
    }

    // A modelling program writes the bars of one element together: the bars are dealt
    // out element by element, as many per element as the average asks. A flagged bar's
    // second owner is a neighbouring element; about one bar in a hundred names an
    // element that does not exist.
    const double perElement = double(bars_) / elements_;
    int element = 1;
    double due = perElement;
    for (int b = 1; ok && b <= bars_; ++b) {
        while (b > due && element < elements_) {
            ++element;
            due += perElement;
        }
        const int owner = (next() % 100 == 0) ? elements_ + 1 + int(next() % 1000) : element;
        const int second = 1 + (element + int(next() % 5)) % elements_;
        const bool redirected = next() % 4 == 0;
        const int elementType = (next() % 2) ? kRedirectedTypes[next() % 8] : 21;
        const int diameterIndex = int(next() % 12);
        StreamEncoder s;
        s.writeInt(b)
            .writeBool(redirected)
            .writeInt(0)
            .writeInt(owner)
            .writeInt(diameterIndex + 1)
            .writeInt(1 + int(next() % 3)) // diameter id, bar level
            .writeInt(1 + int(next() % 8)) // count factor
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeInt(elementType)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeInt(0)
            .writeReal(kDiameters[diameterIndex])
            .writeReal(0.0)
            .writeReal(0.00617 * kDiameters[diameterIndex] * kDiameters[diameterIndex]) // weight factor
            .writeText(QStringLiteral("a"))
            .writeText(QStringLiteral("b"))
            .writeText(QString())
            .writeText(QString())
            .writeText(QStringLiteral("L=%1").arg(next() % 9000))
            .writeInt(second)
            .writeInt(0)
            .writeInt(0);
        ok = w.addRecord(barTable, {b, s.bytes()});
    }
    ok = ok && w.finish();
    if (!ok)
        error_ = path + QStringLiteral(": ") + w.error();
    return ok;
}
