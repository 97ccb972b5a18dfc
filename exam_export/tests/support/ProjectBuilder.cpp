/*
 * Builds JSON descriptions of small databases and has kdb-tool turn them into project archives.
 * The free functions nest: field and table describe a table, database gathers tables, and
 * projectDatabase and civilElementTable fill in the records. ProjectBuilder collects databases and
 * texts as entries in the order they were added, and write passes them to KdbTool::build through a
 * temporary file. Record values carry no field names, so their order must match the table's field
 * list.
 */
#include "ProjectBuilder.h"

#include "KdbTool.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fixture {

QJsonObject field(const QString& name, const QString& type)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}

QJsonObject table(const QString& name, const QJsonArray& fields, const QJsonArray& records)
{
    return QJsonObject{
        {QStringLiteral("name"), name}, {QStringLiteral("fields"), fields}, {QStringLiteral("records"), records}};
}

QJsonArray rows(std::initializer_list<QJsonArray> records)
{
    // Each record is appended as one nested array: rows({QJsonArray{1, "a"}}) gives [[1, "a"]].
    QJsonArray list;
    for (const QJsonArray& r : records)
        list.append(r);
    return list;
}

QJsonObject database(const QList<QJsonObject>& tables)
{
    QJsonArray list;
    for (const QJsonObject& t : tables)
        list.append(t);
    return QJsonObject{{QStringLiteral("tables"), list}};
}

QJsonObject projectDatabase(const QStringList& versions, const QList<Region>& regions, const QList<Floor>& floors)
{
    QJsonArray versionRecords;
    // Version IDs count from 1 in list order: "A", "B" become [1, "A"] and [2, "B"].
    int n = 0;
    for (const QString& v : versions)
        versionRecords.append(QJsonArray{++n, v});
    QJsonArray regionRecords;
    for (const Region& r : regions)
        regionRecords.append(QJsonArray{r.id, r.description});
    QJsonArray floorRecords;
    for (const Floor& f : floors)
        floorRecords.append(QJsonArray{f.regionId, f.id, f.description, f.code});
    // All three tables are described even when a list is empty; they then have no records. Region
    // IDs in floors are not checked against the regions.
    return database({
        table(QStringLiteral("VersionInfo"),
              {field(QStringLiteral("ID"), QStringLiteral("int")),
               field(QStringLiteral("ProjectDataVersion"), QStringLiteral("text"))},
              versionRecords),
        table(QStringLiteral("Region"),
              {field(QStringLiteral("ID"), QStringLiteral("int")),
               field(QStringLiteral("Description"), QStringLiteral("text"))},
              regionRecords),
        table(QStringLiteral("Floor"),
              {field(QStringLiteral("RegionID"), QStringLiteral("int")),
               field(QStringLiteral("ID"), QStringLiteral("int")),
               field(QStringLiteral("Description"), QStringLiteral("text")),
               field(QStringLiteral("Code"), QStringLiteral("text"))},
              floorRecords),
    });
}

QJsonObject projectDatabase(const QString& version)
{
    // A null version gives no version record, while an empty but non-null one gives a record with
    // empty text. The region is always 1 and its floor 3.
    return projectDatabase(version.isNull() ? QStringList() : QStringList{version}, {{1, QStringLiteral("North")}},
                           {{1, 3, QStringLiteral("1F"), QStringLiteral("1")}});
}

namespace {
// These four helpers wrap a stream value in an object whose single key names its type, such as
// {"int": 7}.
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
// JSON has a single number type, so the key is what tells a real from an int.
QJsonObject r(double v)
{
    return {{QStringLiteral("real"), v}};
}
} // namespace

QJsonArray civilElementStream(const CivilElement& e, ElementOrder order)
{
    // Both orders hold the same fourteen values; only the true flag moves. Here it is second, in
    // the earlier order eleventh, so the values between shift by one: regionId is eighth here and
    // seventh there. The last three keep their places. The literals are the same for every
    // element, so a reader using the wrong order meets mismatched types from the second value on.
    if (order == ElementOrder::Since1178)
        return {i(e.floorId),
                b(true),
                t(e.elementName),
                t(QStringLiteral("unused")),
                i(7),
                t(e.floorName),
                r(2.5),
                i(e.regionId),
                t(e.regionName),
                i(e.entTypeId),
                t(e.entTypeName),
                b(false),
                i(8),
                i(9)};
    return {i(e.floorId),
            t(e.elementName),
            t(QStringLiteral("unused")),
            i(7),
            t(e.floorName),
            r(2.5),
            i(e.regionId),
            t(e.regionName),
            i(e.entTypeId),
            t(e.entTypeName),
            b(true),
            b(false),
            i(8),
            i(9)};
}

QJsonObject civilElementTable(const QList<CivilElement>& elements, ElementOrder order)
{
    QJsonArray records;
    // elementId goes only into the ID column; the stream does not hold it.
    for (const CivilElement& e : elements)
        records.append(QJsonArray{e.elementId, civilElementStream(e, order)});
    return table(
        QStringLiteral("ZEPLReportEnt"),
        {field(QStringLiteral("ID"), QStringLiteral("int")), field(QStringLiteral("Data"), QStringLiteral("stream"))},
        records);
}

ProjectBuilder& ProjectBuilder::addDatabase(const QString& path, const QJsonObject& database)
{
    // Nothing is merged or replaced: adding the same path twice keeps both entries.
    entries_.append(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("database"), database}});
    return *this;
}

ProjectBuilder& ProjectBuilder::addText(const QString& path, const QString& text)
{
    entries_.append(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("text"), text}});
    return *this;
}

ProjectBuilder ProjectBuilder::fromDescription(const QJsonObject& description)
{
    ProjectBuilder p;
    // A missing "entries", or one that is not an array, gives a project without entries. Other
    // keys of the description are not kept.
    p.entries_ = description.value(QStringLiteral("entries")).toArray();
    return p;
}

QJsonObject ProjectBuilder::description() const
{
    return QJsonObject{{QStringLiteral("entries"), entries_}};
}

void ProjectBuilder::write(const QString& archivePath) const
{
    // Lives until write returns, so the description file is there for the whole build and is
    // removed afterwards.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString descriptionPath = dir.filePath(QStringLiteral("description.json"));
    QFile file(descriptionPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Qt's JSON reader drops a U+FEFF written raw at the start of a string, so it is
    // written escaped (raw, it can only stand inside a string).
    file.write(QJsonDocument(description()).toJson().replace("\xef\xbb\xbf", "\\ufeff"));
    // Closing flushes the buffered text; without it the build could read an incomplete
    // description.
    file.close();
    QString error;
    // Build reports its reason through error, which is printed only on failure. EXPECT records the
    // failure and lets the test go on.
    EXPECT_TRUE(kdbtool::KdbTool::build(descriptionPath, archivePath, error)) << qPrintable(error);
}

ProjectBuilder civilProject(const QString& version, ElementOrder order, const QList<CivilElement>& elements)
{
    ProjectBuilder p;
    // A null version leaves the version table empty. The elements are not matched against region 1
    // and floor 3 described here, so a test that needs them to agree must use those IDs.
    p.addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(version));
    p.addDatabase(QStringLiteral("Quantity.KDB"), database({civilElementTable(elements, order)}));
    return p;
}

} // namespace fixture
