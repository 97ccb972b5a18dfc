#include "DescriptionReader.h"

#include "StreamJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <limits>

namespace kdbtool {

namespace {

constexpr double kExactInteger = 9007199254740992.0; // 2^53, exact in a JSON number

QString kindOf(const QJsonValue& v)
{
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

// Members beyond the allowed ones are most likely typing errors: refuse them.
QString unknownMember(const QJsonObject& object, const QStringList& allowed)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.contains(it.key()))
            return it.key();
    return QString();
}

// Archive paths must stay inside the archive's root when extracted.
bool safeEntryPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QChar(0)) || path.endsWith(QLatin1Char('/')))
        return false;
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    return true;
}

} // namespace

bool DescriptionReader::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool DescriptionReader::read(const QByteArray& json)
{
    m_entries.clear();
    m_error.clear();
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not valid JSON at offset ") + QString::number(parse.offset)
                    + QStringLiteral(": ") + parse.errorString());
    if (!doc.isObject())
        return fail(QStringLiteral("the description must be an object"));
    const QJsonObject root = doc.object();
    const QString extra = unknownMember(root, {QStringLiteral("entries")});
    if (!extra.isEmpty())
        return fail(QStringLiteral("unknown member \"") + extra + QStringLiteral("\" in the description"));
    if (!root.value(QStringLiteral("entries")).isArray())
        return fail(QStringLiteral("the description needs an \"entries\" array"));
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    QSet<QString> paths;
    for (int i = 0; i < entries.size(); ++i) {
        QString where = QStringLiteral("entry ") + QString::number(i + 1);
        if (!entries.at(i).isObject())
            return fail(where + QStringLiteral(": expected an object, got ") + kindOf(entries.at(i)));
        const QJsonObject entry = entries.at(i).toObject();
        const QJsonValue path = entry.value(QStringLiteral("path"));
        if (!path.isString())
            return fail(where + QStringLiteral(": needs a \"path\" text"));
        EntrySpec parsed;
        parsed.path = path.toString();
        where += QStringLiteral(" (") + parsed.path + QLatin1Char(')');
        if (!safeEntryPath(parsed.path))
            return fail(where + QStringLiteral(": the path must be relative, \"/\"-separated, without empty, \".\" or \"..\" parts"));
        if (paths.contains(parsed.path))
            return fail(where + QStringLiteral(": the path appears twice"));
        paths.insert(parsed.path);
        const QString extraMember = unknownMember(entry, {QStringLiteral("path"), QStringLiteral("database"), QStringLiteral("text")});
        if (!extraMember.isEmpty())
            return fail(where + QStringLiteral(": unknown member \"") + extraMember + QLatin1Char('"'));
        const bool hasDatabase = entry.contains(QStringLiteral("database"));
        const bool hasText = entry.contains(QStringLiteral("text"));
        if (hasDatabase == hasText)
            return fail(where + QStringLiteral(": needs exactly one of \"database\" and \"text\""));
        if (hasText) {
            const QJsonValue text = entry.value(QStringLiteral("text"));
            if (!text.isString())
                return fail(where + QStringLiteral(": \"text\" must be a text, got ") + kindOf(text));
            parsed.content = text.toString().toUtf8();
        } else {
            const QJsonValue database = entry.value(QStringLiteral("database"));
            if (!database.isObject())
                return fail(where + QStringLiteral(": \"database\" must be an object, got ") + kindOf(database));
            parsed.isDatabase = true;
            if (!readDatabase(database.toObject(), where, parsed.tables))
                return false;
        }
        m_entries.push_back(parsed);
    }
    return true;
}

bool DescriptionReader::readDatabase(const QJsonObject& database, const QString& where,
                                     std::vector<TableSpec>& tables)
{
    const QString extra = unknownMember(database, {QStringLiteral("tables")});
    if (!extra.isEmpty())
        return fail(where + QStringLiteral(": unknown member \"") + extra + QStringLiteral("\" in the database"));
    const QJsonValue list = database.value(QStringLiteral("tables"));
    if (!list.isArray())
        return fail(where + QStringLiteral(": the database needs a \"tables\" array"));
    const QJsonArray array = list.toArray();
    QSet<QString> names;
    for (int i = 0; i < array.size(); ++i) {
        TableSpec table;
        if (!readTable(array.at(i), where + QStringLiteral(", table ") + QString::number(i + 1), table))
            return false;
        if (names.contains(table.name))
            return fail(where + QStringLiteral(", table ") + table.name + QStringLiteral(": the name appears twice"));
        names.insert(table.name);
        tables.push_back(table);
    }
    return true;
}

bool DescriptionReader::readTable(const QJsonValue& value, const QString& position, TableSpec& table)
{
    if (!value.isObject())
        return fail(position + QStringLiteral(": expected an object, got ") + kindOf(value));
    const QJsonObject object = value.toObject();
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!name.isString() || name.toString().isEmpty())
        return fail(position + QStringLiteral(": needs a non-empty \"name\" text"));
    table.name = name.toString();
    const QString where = position.left(position.lastIndexOf(QStringLiteral(", table "))) + QStringLiteral(", table ")
                          + table.name;
    const QString extra = unknownMember(object, {QStringLiteral("name"), QStringLiteral("fields"), QStringLiteral("records")});
    if (!extra.isEmpty())
        return fail(where + QStringLiteral(": unknown member \"") + extra + QLatin1Char('"'));
    const QJsonValue fields = object.value(QStringLiteral("fields"));
    if (!fields.isArray() || fields.toArray().isEmpty())
        return fail(where + QStringLiteral(": needs a non-empty \"fields\" array"));
    QSet<QString> fieldNames;
    const QJsonArray fieldArray = fields.toArray();
    for (int f = 0; f < fieldArray.size(); ++f) {
        const QString at = where + QStringLiteral(", field ") + QString::number(f + 1);
        const QJsonObject field = fieldArray.at(f).toObject();
        if (!fieldArray.at(f).isObject() || !field.value(QStringLiteral("name")).isString()
            || field.value(QStringLiteral("name")).toString().isEmpty())
            return fail(at + QStringLiteral(": needs an object with a non-empty \"name\" text"));
        const QString fieldName = field.value(QStringLiteral("name")).toString();
        const QString fieldWhere = where + QStringLiteral(", field ") + fieldName;
        const QString extraField = unknownMember(field, {QStringLiteral("name"), QStringLiteral("type")});
        if (!extraField.isEmpty())
            return fail(fieldWhere + QStringLiteral(": unknown member \"") + extraField + QLatin1Char('"'));
        kvp::FieldType type;
        if (!kvp::fieldTypeFromName(field.value(QStringLiteral("type")).toString(), type))
            return fail(fieldWhere + QStringLiteral(": \"type\" must be one of int, int64, real, text, stream"));
        if (fieldNames.contains(fieldName))
            return fail(fieldWhere + QStringLiteral(": the name appears twice"));
        fieldNames.insert(fieldName);
        table.fields.emplace_back(fieldName, type);
    }
    const QJsonValue records = object.value(QStringLiteral("records"));
    if (records.isUndefined())
        return true;
    if (!records.isArray())
        return fail(where + QStringLiteral(": \"records\" must be an array, got ") + kindOf(records));
    const QJsonArray recordArray = records.toArray();
    for (int r = 0; r < recordArray.size(); ++r) {
        const QString at = where + QStringLiteral(", record ") + QString::number(r + 1);
        if (!recordArray.at(r).isArray())
            return fail(at + QStringLiteral(": expected an array of values, got ") + kindOf(recordArray.at(r)));
        const QJsonArray values = recordArray.at(r).toArray();
        if (static_cast<std::size_t>(values.size()) != table.fields.size())
            return fail(at + QStringLiteral(": expected ") + QString::number(table.fields.size())
                        + QStringLiteral(" values, got ") + QString::number(values.size()));
        std::vector<QVariant> record;
        for (int f = 0; f < values.size(); ++f) {
            QVariant v;
            const auto& field = table.fields[static_cast<std::size_t>(f)];
            if (!readValue(values.at(f), field.second, at + QStringLiteral(", field ") + field.first, v))
                return false;
            record.push_back(v);
        }
        table.records.push_back(record);
    }
    return true;
}

bool DescriptionReader::readValue(const QJsonValue& value, kvp::FieldType type, const QString& where, QVariant& out)
{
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
        if (!StreamJson::encode(value.toArray(), bytes, error))
            return fail(where + QStringLiteral(", ") + error);
        out = QVariant(bytes);
        return true;
    }
    }
    return wrong(QStringLiteral("a known type"));
}

} // namespace kdbtool
