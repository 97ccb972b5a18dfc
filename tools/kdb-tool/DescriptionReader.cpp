/*
 * Checks a JSON build description from the outside in and turns it into entries, tables and typed
 * values. read() walks the entries, readEntry() hands a database on to readDatabase() and
 * readTable(), and a table's records stay a byte span until readRecords() visits them and
 * readValue() converts each value to its field's type. All steps share one scanner and m_error:
 * the first broken rule stores its message, and the false travels back through the callers.
 * readRecords() therefore belongs after a successful read() on the same reader, because the spans
 * are offsets into the file that read() opened.
 */
#include "DescriptionReader.h"

#include "StreamJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>

namespace kdbtool {

namespace {

// Above this a double skips whole numbers: 2^53 + 1 has no double of its own, so a larger int64
// could be stored as a neighbouring value.
constexpr double kExactInteger = 9007199254740992.0; // 2^53, exact in a JSON number

QString kindOf(const QJsonValue& v)
{
    // The words complete "expected ..., got ..." messages; an undefined value, such as a member
    // that is not there, ends in the default.
    switch (v.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a bool");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("nothing");
    }
}

// The same for a value known only by its span.
QString kindOf(const JsonScanner::Span& span)
{
    // The scanner gives numbers, bools and null one common kind, so the span alone cannot tell
    // them apart.
    switch (span.kind) {
    case '{': return QStringLiteral("an object");
    case '[': return QStringLiteral("an array");
    case '"': return QStringLiteral("a text");
    default: return QStringLiteral("a number, a bool or null");
    }
}

// Members beyond the allowed ones are most likely typing errors: refuse them.
QString unknownMember(const QMap<QString, JsonScanner::Span>& object, const QStringList& allowed)
{
    // QMap iterates in key order, so with several unknown members the alphabetically first is
    // reported, not the first in the file.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.contains(it.key()))
            return it.key();
    return QString();
}

// The form paths are written in: "/"-separated, without empty or "." parts. Whether the
// path may be extracted is the project's entry-name rule's to say.
bool plainEntryPath(const QString& path)
{
    if (path.contains(QLatin1Char('\\')))
        return false;
    // Empty parts are kept by split(), which is what refuses "/a" (parts "" and "a"), "a/", "a//b"
    // and the empty path. A ".." part passes here and is left to ArchiveEntryNames.
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String("."))
            return false;
    return true;
}

} // namespace

// Returns false so that a check can store its message and leave in one statement; a later call
// replaces the message.
bool DescriptionReader::fail(const QString& message)
{
    m_error = message;
    return false;
}

// Takes over the scanner's message, which gives a byte offset instead of an entry or table.
bool DescriptionReader::scanFailed()
{
    return fail(m_scanner.error());
}

bool DescriptionReader::membersOf(const JsonScanner::Span& span, QMap<QString, JsonScanner::Span>& members)
{
    std::vector<std::pair<QString, JsonScanner::Span>> list;
    if (!m_scanner.members(span, list))
        return scanFailed();
    members.clear();
    // The scanner lists repeated names in file order, so inserting them in turn lets the last one
    // win.
    for (const auto& member : list)
        members.insert(member.first, member.second);
    return true;
}

bool DescriptionReader::read(const QString& path)
{
    // Both are reset so that a reader can be used again. The empty m_error also matters further
    // down, where it tells a scanner failure from a broken rule.
    m_entries.clear();
    m_error.clear();
    if (!m_scanner.open(path))
        return fail(QStringLiteral("cannot read: ") + m_scanner.error());
    JsonScanner::Span root;
    if (!m_scanner.root(root))
        return scanFailed();
    if (root.kind != '{')
        return fail(QStringLiteral("the description must be an object"));
    QMap<QString, JsonScanner::Span> members;
    if (!membersOf(root, members))
        return false;
    const QString extra = unknownMember(members, {QStringLiteral("entries")});
    if (!extra.isEmpty())
        return fail(QStringLiteral("unknown member \"") + extra + QStringLiteral("\" in the description"));
    if (!members.contains(QStringLiteral("entries")) || members.value(QStringLiteral("entries")).kind != '[')
        return fail(QStringLiteral("the description needs an \"entries\" array"));
    QSet<QString> paths;
    ArchiveEntryNames names;
    int index = 0;
    // elements() returns false both when the JSON is malformed and when readEntry() refuses an
    // entry. In the second case fail() has already set m_error, which must not be overwritten;
    // only when it is still empty is the scanner's message copied. The index is raised before use,
    // so messages count entries from 1.
    return m_scanner.elements(members.value(QStringLiteral("entries")), [&](const JsonScanner::Span& entry) {
        return readEntry(entry, ++index, paths, names);
    }) || (m_error.isEmpty() ? scanFailed() : false);
}

bool DescriptionReader::readEntry(const JsonScanner::Span& span, int index, QSet<QString>& paths,
                                  ArchiveEntryNames& names)
{
    // Starts as "entry 2" and grows to "entry 2 (P.KDB)" once the path is known, so that later
    // messages name both.
    QString where = QStringLiteral("entry ") + QString::number(index);
    if (span.kind != '{')
        return fail(where + QStringLiteral(": expected an object, got ") + kindOf(span));
    QMap<QString, JsonScanner::Span> entry;
    if (!membersOf(span, entry))
        return false;
    QJsonValue path;
    // A missing path, one that does not parse and one of another type all get this same message,
    // in place of the scanner's own.
    if (!entry.contains(QStringLiteral("path")) || !m_scanner.parse(entry.value(QStringLiteral("path")), path)
        || !path.isString())
        return fail(where + QStringLiteral(": needs a \"path\" text"));
    EntrySpec parsed;
    parsed.path = path.toString();
    where += QStringLiteral(" (") + parsed.path + QLatin1Char(')');
    parsed.place = where;
    if (!plainEntryPath(parsed.path))
        return fail(where
                    + QStringLiteral(": the path must be relative and \"/\"-separated, without empty or \".\" parts"));
    // The comparison is exact, including letter case. It comes before names.admit() so that a
    // plain repeat gets its own message.
    if (paths.contains(parsed.path))
        return fail(where + QStringLiteral(": the path appears twice"));
    // An archive the export library would refuse is of no use.
    const QString refusal = names.admit(parsed.path);
    if (!refusal.isEmpty())
        return fail(where + QStringLiteral(": ") + refusal);
    paths.insert(parsed.path);
    const QString extraMember =
        unknownMember(entry, {QStringLiteral("path"), QStringLiteral("database"), QStringLiteral("text")});
    if (!extraMember.isEmpty())
        return fail(where + QStringLiteral(": unknown member \"") + extraMember + QLatin1Char('"'));
    const bool hasDatabase = entry.contains(QStringLiteral("database"));
    const bool hasText = entry.contains(QStringLiteral("text"));
    // Equal flags mean that both members are present or neither is; after this check hasText alone
    // decides the branch.
    if (hasDatabase == hasText)
        return fail(where + QStringLiteral(": needs exactly one of \"database\" and \"text\""));
    if (hasText) {
        QJsonValue text;
        if (!m_scanner.parse(entry.value(QStringLiteral("text")), text))
            return scanFailed();
        if (!text.isString())
            return fail(where + QStringLiteral(": \"text\" must be a text, got ") + kindOf(text));
        // Parsing has already resolved the JSON escapes, so the content holds the characters
        // meant, not the escaped spelling.
        parsed.content = text.toString().toUtf8();
    } else {
        const JsonScanner::Span database = entry.value(QStringLiteral("database"));
        if (database.kind != '{')
            return fail(where + QStringLiteral(": \"database\" must be an object, got ") + kindOf(database));
        parsed.isDatabase = true;
        if (!readDatabase(database, where, parsed.tables))
            return false;
    }
    // Reached only when the whole entry has passed. After a failed read(), m_entries can still
    // hold the good entries before the bad one, so a caller has to look at the result of read()
    // before using entries().
    m_entries.push_back(parsed);
    return true;
}

bool DescriptionReader::readDatabase(const JsonScanner::Span& span, const QString& where,
                                     std::vector<TableSpec>& tables)
{
    QMap<QString, JsonScanner::Span> database;
    if (!membersOf(span, database))
        return false;
    const QString extra = unknownMember(database, {QStringLiteral("tables")});
    if (!extra.isEmpty())
        return fail(where + QStringLiteral(": unknown member \"") + extra + QStringLiteral("\" in the database"));
    if (!database.contains(QStringLiteral("tables")) || database.value(QStringLiteral("tables")).kind != '[')
        return fail(where + QStringLiteral(": the database needs a \"tables\" array"));
    QSet<QString> names;
    int index = 0;
    // A table is known by its number until readTable() has its name, hence the index in the
    // position passed on. As in read(), the scanner's error is copied only when no check has set a
    // message.
    return m_scanner.elements(database.value(QStringLiteral("tables")), [&](const JsonScanner::Span& value) {
        TableSpec table;
        if (!readTable(value, where + QStringLiteral(", table ") + QString::number(++index), table))
            return false;
        // Can be checked only after readTable(), which fills in the name; names that differ in
        // letter case count as different.
        if (names.contains(table.name))
            return fail(where + QStringLiteral(", table ") + table.name + QStringLiteral(": the name appears twice"));
        names.insert(table.name);
        tables.push_back(table);
        return true;
    }) || (m_error.isEmpty() ? scanFailed() : false);
}

bool DescriptionReader::readTable(const JsonScanner::Span& span, const QString& position, TableSpec& table)
{
    if (span.kind != '{')
        return fail(position + QStringLiteral(": expected an object, got ") + kindOf(span));
    QMap<QString, JsonScanner::Span> object;
    if (!membersOf(span, object))
        return false;
    QJsonValue name;
    if (!object.contains(QStringLiteral("name")) || !m_scanner.parse(object.value(QStringLiteral("name")), name)
        || !name.isString() || name.toString().isEmpty())
        return fail(position + QStringLiteral(": needs a non-empty \"name\" text"));
    table.name = name.toString();
    // Swaps the table's number for its name: "entry 2 (P.KDB), table 1" becomes "entry 2 (P.KDB),
    // table Region". The last ", table " is searched for because the entry's path may contain the
    // same text.
    const QString where =
        position.left(position.lastIndexOf(QStringLiteral(", table "))) + QStringLiteral(", table ") + table.name;
    const QString extra =
        unknownMember(object, {QStringLiteral("name"), QStringLiteral("fields"), QStringLiteral("records")});
    if (!extra.isEmpty())
        return fail(where + QStringLiteral(": unknown member \"") + extra + QLatin1Char('"'));
    QJsonValue fields;
    // Unlike the records, the fields are parsed whole. Without the member, fields stays null and
    // the array check below refuses it.
    if (object.contains(QStringLiteral("fields")) && !m_scanner.parse(object.value(QStringLiteral("fields")), fields))
        return scanFailed();
    if (!fields.isArray() || fields.toArray().isEmpty())
        return fail(where + QStringLiteral(": needs a non-empty \"fields\" array"));
    QSet<QString> fieldNames;
    const QJsonArray fieldArray = fields.toArray();
    for (int f = 0; f < fieldArray.size(); ++f) {
        const QString at = where + QStringLiteral(", field ") + QString::number(f + 1);
        // toObject() gives an empty object for any other kind of value, so the isObject() test
        // below is needed to refuse such an element.
        const QJsonObject field = fieldArray.at(f).toObject();
        if (!fieldArray.at(f).isObject() || !field.value(QStringLiteral("name")).isString()
            || field.value(QStringLiteral("name")).toString().isEmpty())
            return fail(at + QStringLiteral(": needs an object with a non-empty \"name\" text"));
        const QString fieldName = field.value(QStringLiteral("name")).toString();
        const QString fieldWhere = where + QStringLiteral(", field ") + fieldName;
        for (auto it = field.begin(); it != field.end(); ++it)
            if (it.key() != QLatin1String("name") && it.key() != QLatin1String("type"))
                return fail(fieldWhere + QStringLiteral(": unknown member \"") + it.key() + QLatin1Char('"'));
        kvp::FieldType type;
        if (!kvp::fieldTypeFromName(field.value(QStringLiteral("type")).toString(), type))
            return fail(fieldWhere + QStringLiteral(": \"type\" must be one of int, int64, real, text, stream"));
        if (fieldNames.contains(fieldName))
            return fail(fieldWhere + QStringLiteral(": the name appears twice"));
        fieldNames.insert(fieldName);
        // The order of the fields is kept because readRecords() matches values to fields by
        // position alone.
        table.fields.emplace_back(fieldName, type);
    }
    // A table without records is valid; its span stays as it was, and readRecords() then has
    // nothing to visit.
    if (!object.contains(QStringLiteral("records")))
        return true;
    // Only the span is stored and its kind checked. Errors in the records themselves therefore
    // surface in readRecords(), not in read().
    table.records = object.value(QStringLiteral("records"));
    if (table.records.kind != '[')
        return fail(where + QStringLiteral(": \"records\" must be an array, got ") + kindOf(table.records));
    return true;
}

bool DescriptionReader::readRecords(const TableSpec& table, const QString& where,
                                    const std::function<bool(const std::vector<QVariant>&)>& record)
{
    // No records array counts as success with no calls to record.
    if (table.records.kind != '[')
        return true;
    int r = 0;
    // One vector serves all records and is overwritten by the next one, so a callback that wants
    // to keep the values must copy them.
    std::vector<QVariant> values;
    return m_scanner.elements(table.records, [&](const JsonScanner::Span& span) {
        const QString at = where + QStringLiteral(", record ") + QString::number(++r);
        QJsonValue parsed;
        if (!m_scanner.parse(span, parsed))
            return scanFailed();
        if (!parsed.isArray())
            return fail(at + QStringLiteral(": expected an array of values, got ") + kindOf(parsed));
        const QJsonArray array = parsed.toArray();
        // Has to come before the loop, which uses the value's index for table.fields and values
        // alike; a longer record would run past their ends.
        if (static_cast<std::size_t>(array.size()) != table.fields.size())
            return fail(at + QStringLiteral(": expected ") + QString::number(table.fields.size())
                        + QStringLiteral(" values, got ") + QString::number(array.size()));
        values.resize(table.fields.size());
        for (int f = 0; f < array.size(); ++f) {
            const auto& field = table.fields[static_cast<std::size_t>(f)];
            if (!readValue(array.at(f), field.second, at + QStringLiteral(", field ") + field.first,
                           values[static_cast<std::size_t>(f)]))
                return false;
        }
        // False from the callback ends the walk at this record. It should call fail() first, since
        // with m_error empty the scanner's message would be taken instead.
        return record(values);
    }) || (m_error.isEmpty() ? scanFailed() : false);
}

bool DescriptionReader::readValue(const QJsonValue& value, kvp::FieldType type, const QString& where, QVariant& out)
{
    // Null is accepted for every field type and becomes an invalid QVariant, the mark of an absent
    // value.
    if (value.isNull()) {
        out = QVariant();
        return true;
    }
    const QString typeName = kvp::fieldTypeName(type);
    auto wrong = [&](const QString& expected) {
        return fail(where + QStringLiteral(" (") + typeName + QStringLiteral("): expected ") + expected
                    + QStringLiteral(", got ") + kindOf(value));
    };
    const double d = value.toDouble();
    switch (type) {
    case kvp::FieldType::Int:
        // 2.0 is accepted as 2, while 2.5 differs from its floor and 2147483648 is one above the
        // range. The range is tested before the cast because converting a double that does not fit
        // an int is undefined.
        if (!value.isDouble() || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
            || d > std::numeric_limits<qint32>::max())
            return wrong(QStringLiteral("a whole number in the 32-bit range or null"));
        out = QVariant(static_cast<int>(d));
        return true;
    case kvp::FieldType::Int64:
        if (!value.isDouble() || d != std::floor(d) || std::fabs(d) > kExactInteger)
            return wrong(QStringLiteral("a whole number within +-2^53 or null"));
        out = QVariant(static_cast<qlonglong>(d));
        return true;
    case kvp::FieldType::Real:
        if (!value.isDouble())
            return wrong(QStringLiteral("a number or null"));
        out = QVariant(d);
        return true;
    case kvp::FieldType::Text:
        if (!value.isString())
            return wrong(QStringLiteral("a text or null"));
        out = QVariant(value.toString());
        return true;
    case kvp::FieldType::Stream: {
        if (!value.isArray())
            return wrong(QStringLiteral("an array of stream items or null"));
        QByteArray bytes;
        QString error;
        // The encoder's own message is appended to the place of the field, so it can point at the
        // item inside the stream.
        if (!StreamJson::encode(value.toArray(), bytes, error))
            return fail(where + QStringLiteral(", ") + error);
        out = QVariant(bytes);
        return true;
    }
    }
    // Reached only by a type value outside the cases above, and turns it into an error instead of
    // leaving out unset.
    return wrong(QStringLiteral("a known type"));
}

} // namespace kdbtool
