#include "ProjectBuilder.h"

#include "ArchiveWriter.h"
#include "FieldType.h"
#include "KdbWriter.h"
#include "StreamEncoder.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace fixture {

QJsonObject field(const QString& name, const QString& type)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}

QJsonObject table(const QString& name, const QJsonArray& fields, const QJsonArray& records)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("fields"), fields},
                       {QStringLiteral("records"), records}};
}

QJsonArray rows(std::initializer_list<QJsonArray> records)
{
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
    int n = 0;
    for (const QString& v : versions)
        versionRecords.append(QJsonArray{++n, v});
    QJsonArray regionRecords;
    for (const Region& r : regions)
        regionRecords.append(QJsonArray{r.id, r.description});
    QJsonArray floorRecords;
    for (const Floor& f : floors)
        floorRecords.append(QJsonArray{f.regionId, f.id, f.description, f.code});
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
              {field(QStringLiteral("RegionID"), QStringLiteral("int")), field(QStringLiteral("ID"), QStringLiteral("int")),
               field(QStringLiteral("Description"), QStringLiteral("text")),
               field(QStringLiteral("Code"), QStringLiteral("text"))},
              floorRecords),
    });
}

QJsonObject projectDatabase(const QString& version)
{
    return projectDatabase(version.isNull() ? QStringList() : QStringList{version}, {{1, QStringLiteral("North")}},
                           {{1, 3, QStringLiteral("1F"), QStringLiteral("1")}});
}

namespace {
QJsonObject i(int v) { return {{QStringLiteral("int"), v}}; }
QJsonObject b(bool v) { return {{QStringLiteral("bool"), v}}; }
QJsonObject t(const QString& v) { return {{QStringLiteral("text"), v}}; }
QJsonObject r(double v) { return {{QStringLiteral("real"), v}}; }
}

QJsonArray civilElementStream(const CivilElement& e, ElementOrder order)
{
    if (order == ElementOrder::Since1178)
        return {i(e.floorId), b(true), t(e.elementName), t(QStringLiteral("unused")), i(7), t(e.floorName), r(2.5),
                i(e.regionId), t(e.regionName), i(e.entTypeId), t(e.entTypeName), b(false), i(8), i(9)};
    return {i(e.floorId), t(e.elementName), t(QStringLiteral("unused")), i(7), t(e.floorName), r(2.5), i(e.regionId),
            t(e.regionName), i(e.entTypeId), t(e.entTypeName), b(true), b(false), i(8), i(9)};
}

QJsonObject civilElementTable(const QList<CivilElement>& elements, ElementOrder order)
{
    QJsonArray records;
    for (const CivilElement& e : elements)
        records.append(QJsonArray{e.elementId, civilElementStream(e, order)});
    return table(QStringLiteral("ZEPLReportEnt"),
                 {field(QStringLiteral("ID"), QStringLiteral("int")), field(QStringLiteral("Data"), QStringLiteral("stream"))},
                 records);
}

ProjectBuilder& ProjectBuilder::addDatabase(const QString& path, const QJsonObject& database)
{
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
    p.entries_ = description.value(QStringLiteral("entries")).toArray();
    return p;
}

QJsonObject ProjectBuilder::description() const
{
    return QJsonObject{{QStringLiteral("entries"), entries_}};
}

namespace {

QByteArray encodeStream(const QJsonArray& items)
{
    StreamEncoder enc;
    for (const QJsonValue& v : items) {
        const QJsonObject item = v.toObject();
        const QString type = item.keys().value(0);
        const QJsonValue value = item.value(type);
        if (type == QLatin1String("int"))
            enc.writeInt(value.toInt());
        else if (type == QLatin1String("int64"))
            enc.writeInt64(static_cast<qint64>(value.toDouble()));
        else if (type == QLatin1String("real"))
            enc.writeReal(value.toDouble());
        else if (type == QLatin1String("bool"))
            enc.writeBool(value.toBool());
        else if (type == QLatin1String("text"))
            enc.writeText(value.toString());
        else if (type == QLatin1String("stream"))
            enc.writeStream(encodeStream(value.toArray()));
        else
            ADD_FAILURE() << "unknown stream item type " << qPrintable(type);
    }
    return enc.bytes();
}

QVariant recordValue(const QJsonValue& v, kvp::FieldType type)
{
    if (v.isNull() || v.isUndefined())
        return QVariant();
    switch (type) {
    case kvp::FieldType::Int:
        return v.isDouble() ? QVariant(v.toInt()) : QVariant(v.toString());
    case kvp::FieldType::Int64:
        return v.isDouble() ? QVariant(static_cast<qlonglong>(v.toDouble())) : QVariant(v.toString());
    case kvp::FieldType::Real:
        return v.isDouble() ? QVariant(v.toDouble()) : QVariant(v.toString());
    case kvp::FieldType::Text:
        return v.isString() ? QVariant(v.toString()) : QVariant(v.toDouble());
    case kvp::FieldType::Stream:
        return v.isArray() ? QVariant(encodeStream(v.toArray())) : QVariant(v.toString());
    }
    return QVariant();
}

// One database of a description, written as a KDB file and read back as bytes.
QByteArray databaseBytes(const QJsonObject& description)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.KDB"));
    kvp::KdbWriter writer;
    EXPECT_TRUE(writer.create(path)) << qPrintable(writer.error());
    for (const QJsonValue& tv : description.value(QStringLiteral("tables")).toArray()) {
        const QJsonObject t = tv.toObject();
        std::vector<std::pair<QString, kvp::FieldType>> fields;
        for (const QJsonValue& fv : t.value(QStringLiteral("fields")).toArray()) {
            kvp::FieldType type = kvp::FieldType::Text;
            EXPECT_TRUE(kvp::fieldTypeFromName(fv.toObject().value(QStringLiteral("type")).toString(), type));
            fields.emplace_back(fv.toObject().value(QStringLiteral("name")).toString(), type);
        }
        int index = -1;
        EXPECT_TRUE(writer.addTable(t.value(QStringLiteral("name")).toString(), fields, &index))
            << qPrintable(writer.error());
        for (const QJsonValue& rv : t.value(QStringLiteral("records")).toArray()) {
            const QJsonArray values = rv.toArray();
            std::vector<QVariant> record;
            for (size_t i = 0; i < fields.size(); ++i)
                record.push_back(recordValue(values.at(static_cast<int>(i)), fields[i].second));
            EXPECT_TRUE(writer.addRecord(index, record)) << qPrintable(writer.error());
        }
    }
    EXPECT_TRUE(writer.finish()) << qPrintable(writer.error());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}

void ProjectBuilder::write(const QString& archivePath) const
{
    ArchiveWriter archive(archivePath, ArchiveWriter::formatFor(archivePath));
    for (const QJsonValue& ev : entries_) {
        const QJsonObject e = ev.toObject();
        const QString path = e.value(QStringLiteral("path")).toString();
        if (e.contains(QStringLiteral("database")))
            archive.addFile(path, databaseBytes(e.value(QStringLiteral("database")).toObject()));
        else
            archive.addFile(path, e.value(QStringLiteral("text")).toString().toUtf8());
    }
    archive.close();
}

ProjectBuilder civilProject(const QString& version, ElementOrder order, const QList<CivilElement>& elements)
{
    ProjectBuilder p;
    p.addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(version));
    p.addDatabase(QStringLiteral("Quantity.KDB"), database({civilElementTable(elements, order)}));
    return p;
}

}
