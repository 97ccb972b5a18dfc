#include "KdbDumper.h"

#include "CCacheManager.h"
#include "CDatabase.h"
#include "KVPDBRecord.h"
#include "StreamJson.h"
#include "StreamReadError.h"

#include <QJsonArray>

namespace kdbtool {

namespace {

QJsonValue valueOf(const KVPDBRecord& record, int column, kvp::FieldType type)
{
    if (record.isNull(column))
        return QJsonValue(QJsonValue::Null);
    switch (type) {
    case kvp::FieldType::Int: return QJsonValue(record.getInteger(column));
    case kvp::FieldType::Int64: return QJsonValue(static_cast<double>(record.getInt64(column)));
    case kvp::FieldType::Real: return QJsonValue(record.getDouble(column));
    case kvp::FieldType::Text: return QJsonValue(record.getGString(column));
    case kvp::FieldType::Stream: return StreamJson::decode(record.getStream(column).bytes());
    }
    return QJsonValue(QJsonValue::Null);
}

} // namespace

bool KdbDumper::dump(const QString& path, QJsonObject& database, QString& error)
{
    kvp::CCacheManager cache(4096, 32768, 8192, 100);
    kvp::CDatabase db(&cache, true, false);
    // No log beside the file: dumping must not change the folder it reads.
    if (!db.Open(path, QString(), 0, false, true, nullptr, false, false, nullptr)) {
        error = db.LastError();
        return false;
    }
    QJsonArray tables;
    for (int t = 0; t < db.TableCount(); ++t) {
        kvp::CTable* table = db.GetTableAt(t);
        QJsonArray fields;
        for (int f = 0; f < table->FieldCount(); ++f) {
            QJsonObject field;
            field.insert(QStringLiteral("name"), table->GetField(f)->GetName());
            field.insert(QStringLiteral("type"), kvp::fieldTypeName(table->GetField(f)->GetType()));
            fields.append(field);
        }
        kvp::CFileAddressList list;
        if (!table->GetAllRecords(list)) {
            error = QStringLiteral("table ") + table->GetName() + QStringLiteral(": records cannot be read");
            return false;
        }
        QJsonArray records;
        for (int r = 0; r < list.GetCount(); ++r) {
            const KVPDBRecord record(table, list.GetItem(r));
            QJsonArray values;
            for (int f = 0; f < table->FieldCount(); ++f) {
                try {
                    values.append(valueOf(record, f + 1, table->GetField(f)->GetType()));
                } catch (const StreamReadError& e) {
                    error = QStringLiteral("table ") + table->GetName() + QStringLiteral(", record ")
                            + QString::number(r + 1) + QStringLiteral(", field ") + table->GetField(f)->GetName()
                            + QStringLiteral(": ") + QString::fromStdString(e.what());
                    return false;
                }
            }
            records.append(values);
        }
        QJsonObject object;
        object.insert(QStringLiteral("name"), table->GetName());
        object.insert(QStringLiteral("fields"), fields);
        object.insert(QStringLiteral("records"), records);
        tables.append(object);
    }
    database = QJsonObject();
    database.insert(QStringLiteral("tables"), tables);
    return true;
}

} // namespace kdbtool
