/*
 * Opens a database, walks its tables and records in index order and hands each piece to three
 * callbacks. Both public entry points run on that one walk: dump collects the pieces into a
 * QJsonObject, while print writes them as text at once. The callbacks arrive strictly as table,
 * then its records, then endTable, and the consumers keep their per-table state in captured locals
 * that rely on this order. Stream fields go through StreamJson, whose StreamReadError is turned
 * into an error text here.
 */
#include "KdbDumper.h"

#include "CDatabase.h"
#include "KVPDBRecord.h"
#include "KdbConnection.h"
#include "StreamJson.h"
#include "StreamReadError.h"

#include <QJsonDocument>
#include <QStringList>

namespace kdbtool {

namespace {

QJsonValue valueOf(const KVPDBRecord& record, int column, kvp::FieldType type)
{
    // Null is tested before the type, so an absent value of any type becomes JSON null and no
    // getter runs on it.
    if (record.isNull(column))
        return QJsonValue(QJsonValue::Null);
    switch (type) {
    case kvp::FieldType::Int: return QJsonValue(record.getInteger(column));
    // JSON numbers are doubles: 9007199254740993 comes out as 9007199254740992.
    case kvp::FieldType::Int64: return QJsonValue(static_cast<double>(record.getInt64(column)));
    case kvp::FieldType::Real: return QJsonValue(record.getDouble(column));
    case kvp::FieldType::Text: return QJsonValue(record.getGString(column));
    case kvp::FieldType::Stream: return StreamJson::decode(record.getStream(column).bytes());
    }
    return QJsonValue(QJsonValue::Null);
}

// Qt's indented text of a value nested `depth` levels deep, without the final line break.
QString indented(const QJsonDocument& document, int depth)
{
    // toJson ends its text with a line break, which chop removes so that the caller can put a
    // comma or a closing bracket after it. Line breaks inside JSON strings are escaped, so the
    // replace touches only Qt's own layout. At depth 2 every line gains 8 spaces.
    QString text = QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    text.chop(1);
    const QString pad(4 * depth, QLatin1Char(' '));
    return pad + text.replace(QLatin1Char('\n'), QLatin1Char('\n') + pad);
}

} // namespace

bool KdbDumper::visit(const QString& path, QString& error, const std::function<void(const QJsonObject&)>& table,
                      const std::function<void(const QJsonArray&)>& record, const std::function<void()>& endTable)
{
    KdbConnection connection;
    // No log beside the file: dumping must not change the folder it reads.
    if (!connection.open(path, KdbConnection::Log::None, &error))
        return false;
    const kvp::CDatabase& db = *connection.database();
    for (int t = 0; t < db.TableCount(); ++t) {
        kvp::CTable* current = db.GetTableAt(t);
        QJsonArray fields;
        for (int f = 0; f < current->FieldCount(); ++f) {
            QJsonObject field;
            field.insert(QStringLiteral("name"), current->GetField(f)->GetName());
            field.insert(QStringLiteral("type"), kvp::fieldTypeName(current->GetField(f)->GetType()));
            fields.append(field);
        }
        kvp::CFileAddressList list;
        // The list holds one address per record; the rows themselves are read one at a time in the
        // loop below.
        if (!current->GetAllRecords(list)) {
            error = QStringLiteral("table ") + current->GetName() + QStringLiteral(": records cannot be read");
            return false;
        }
        QJsonObject head;
        head.insert(QStringLiteral("name"), current->GetName());
        head.insert(QStringLiteral("fields"), fields);
        table(head);
        for (int r = 0; r < list.GetCount(); ++r) {
            const KVPDBRecord row(current, list.GetItem(r));
            QJsonArray values;
            for (int f = 0; f < current->FieldCount(); ++f) {
                try {
                    // Record columns count from 1 while GetField counts from 0, hence f + 1 beside
                    // f.
                    values.append(valueOf(row, f + 1, current->GetField(f)->GetType()));
                } catch (const StreamReadError& e) {
                    error = QStringLiteral("table ") + current->GetName() + QStringLiteral(", record ")
                            + QString::number(r + 1) + QStringLiteral(", field ") + current->GetField(f)->GetName()
                            + QStringLiteral(": ") + QString::fromStdString(e.what());
                    return false;
                }
            }
            record(values);
        }
        endTable();
    }
    return true;
}

bool KdbDumper::dump(const QString& path, QJsonObject& database, QString& error)
{
    QJsonArray tables;
    QJsonObject current;
    QJsonArray records;
    const bool ok = visit(
        path, error,
        [&](const QJsonObject& head) {
            // Starting a table must also empty records, or the rows of the previous table would be
            // repeated in this one.
            current = head;
            records = QJsonArray();
        },
        [&](const QJsonArray& values) { records.append(values); },
        [&] {
            current.insert(QStringLiteral("records"), records);
            tables.append(current);
        });
    if (!ok)
        return false;
    // The caller's object is replaced only after the whole walk succeeded; on failure it keeps its
    // old content.
    database = QJsonObject();
    database.insert(QStringLiteral("tables"), tables);
    return true;
}

bool KdbDumper::print(const QString& path, QTextStream& out, QString& error)
{
    // First every record is read and decoded once, printing nothing.
    const auto none = [] {};
    if (!visit(
            path, error, [](const QJsonObject&) {}, [](const QJsonArray&) {}, none))
        return false;

    // Then printed as Qt prints the whole object. A table's members come in key order,
    // "fields", "name", "records": its text up to the records array is Qt's own, the
    // records follow one by one, each as Qt indents an array at that depth.
    out << "{\n    \"tables\": [\n";
    bool firstTable = true, firstRecord = true;
    QString tableTail;
    const bool ok = visit(
        path, error,
        [&](const QJsonObject& head) {
            // An empty records array makes Qt lay out the complete table, which is then cut right
            // behind the opening bracket. The part after the cut, the closing "]" and "}" with
            // their indents, waits in tableTail until endTable.
            QJsonObject empty = head;
            empty.insert(QStringLiteral("records"), QJsonArray());
            const QString text = indented(QJsonDocument(empty), 2);
            const QString opening = QStringLiteral("\"records\": [\n");
            const int cut = text.lastIndexOf(opening) + opening.size();
            out << (firstTable ? "" : ",\n") << text.left(cut);
            tableTail = text.mid(cut);
            firstTable = false;
            firstRecord = true;
        },
        [&](const QJsonArray& values) {
            // Separators go before an item, not after it, because the walk does not tell which
            // record is the last. Depth 4 is 16 spaces, one step inside the "records" key at 12.
            out << (firstRecord ? "" : ",\n") << indented(QJsonDocument(values), 4);
            firstRecord = false;
        },
        [&] { out << (firstRecord ? "" : "\n") << tableTail; });
    if (!ok)
        return false;
    out << (firstTable ? "" : "\n") << "    ]\n}\n";
    return true;
}

} // namespace kdbtool
