#include "KdbWriter.h"

#include "SqliteStatement.h"
#include "StoreNames.h"

#include <QFile>

#include <sqlite3.h>

#include <limits>
#include <set>

namespace kvp {

// A handle still open here means finish has not closed it, so the uncommitted work is rolled back.
// The file itself is not removed.
KdbWriter::~KdbWriter()
{
    if (m_db) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
}

bool KdbWriter::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool KdbWriter::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is SQLite's own allocation and may be null; it is copied here and then
        // released with sqlite3_free.
        m_error = QString::fromUtf8(message ? message : "SQLite failure");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool KdbWriter::create(const QString& path)
{
    if (m_db)
        return fail(QStringLiteral("a database is already being written"));
    if (QFile::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("cannot replace ") + path);
    const QByteArray utf8 = path.toUtf8();
    if (sqlite3_open_v2(utf8.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        return fail(QStringLiteral("cannot create ") + path + QStringLiteral(": ") + why);
    }
    m_tables.clear();
    if (!exec("PRAGMA journal_mode = DELETE") || !exec("BEGIN")
        || !exec("CREATE TABLE kvp_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)")
        || !exec("CREATE TABLE kvp_tables (seq INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)")
        || !exec("CREATE TABLE kvp_fields (table_seq INTEGER NOT NULL, position INTEGER NOT NULL,"
                 " name TEXT NOT NULL, type TEXT NOT NULL, PRIMARY KEY (table_seq, position))"))
        return false;
    SqliteStatement meta(m_db, "INSERT INTO kvp_meta (key, value) VALUES ('format', ?), ('version', ?)");
    meta.bind(1, QVariant(QString::fromLatin1(kFormatMarker)));
    meta.bind(2, QVariant(QString::fromLatin1(kFormatVersion)));
    meta.step();
    if (meta.failed())
        return fail(meta.errorText());
    return true;
}

bool KdbWriter::addTable(const QString& name, const std::vector<std::pair<QString, FieldType>>& fields, int* tableIndex)
{
    if (!m_db)
        return fail(QStringLiteral("no database is being written"));
    if (name.isEmpty())
        return fail(QStringLiteral("a table needs a name"));
    for (const Table& t : m_tables)
        if (t.name == name)
            return fail(QStringLiteral("table ") + name + QStringLiteral(" exists already"));
    if (fields.empty())
        return fail(QStringLiteral("table ") + name + QStringLiteral(" needs at least one field"));
    std::set<QString> seen;
    for (const auto& field : fields) {
        if (field.first.isEmpty())
            return fail(QStringLiteral("table ") + name + QStringLiteral(": a field needs a name"));
        if (!seen.insert(field.first).second)
            return fail(QStringLiteral("table ") + name + QStringLiteral(": field ") + field.first
                        + QStringLiteral(" appears twice"));
    }
    SqliteStatement insert(m_db, "INSERT INTO kvp_tables (name) VALUES (?)");
    insert.bind(1, QVariant(name));
    insert.step();
    if (insert.failed())
        return fail(insert.errorText());
    const int storeId = static_cast<int>(sqlite3_last_insert_rowid(m_db));

    QByteArray ddl = "CREATE TABLE " + storeTableName(storeId) + " (rid INTEGER PRIMARY KEY";
    Table table{name, {}, storeId};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SqliteStatement field(m_db, "INSERT INTO kvp_fields (table_seq, position, name, type) VALUES (?, ?, ?, ?)");
        field.bind(1, QVariant(storeId));
        field.bind(2, QVariant(static_cast<int>(i + 1)));
        field.bind(3, QVariant(fields[i].first));
        field.bind(4, QVariant(fieldTypeName(fields[i].second)));
        field.step();
        if (field.failed())
            return fail(field.errorText());
        // No declared column type: SQLite then stores every value exactly as bound.
        ddl += ", " + storeColumnName(static_cast<int>(i + 1));
        table.types.push_back(fields[i].second);
    }
    ddl += ")";
    if (!exec(ddl.constData()))
        return false;
    m_tables.push_back(table);
    if (tableIndex)
        *tableIndex = static_cast<int>(m_tables.size()) - 1;
    return true;
}

namespace {

bool isIntegerVariant(const QVariant& v)
{
    switch (static_cast<QMetaType::Type>(v.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// The value converted to what the column stores, or an error text.
QString checkValue(FieldType type, const QVariant& value, QVariant& stored)
{
    // An invalid variant is an absent value and is accepted for every field type.
    if (!value.isValid()) {
        stored = QVariant();
        return QString();
    }
    switch (type) {
    case FieldType::Int:
        if (!isIntegerVariant(value))
            return QStringLiteral("expected an int");
        // 2147483647 passes and 2147483648 is refused, as is anything below -2147483648.
        if (value.toLongLong() < std::numeric_limits<qint32>::min()
            || value.toLongLong() > std::numeric_limits<qint32>::max())
            return QStringLiteral("int out of the 32-bit range");
        stored = QVariant(value.toLongLong());
        return QString();
    case FieldType::Int64:
        if (!isIntegerVariant(value) && value.type() != QVariant::ULongLong)
            return QStringLiteral("expected an int64");
        if (value.type() == QVariant::ULongLong
            && value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return QStringLiteral("int64 out of range");
        stored = QVariant(value.toLongLong());
        return QString();
    case FieldType::Real:
        if (!isIntegerVariant(value) && value.type() != QVariant::Double
            && static_cast<QMetaType::Type>(value.type()) != QMetaType::Float)
            return QStringLiteral("expected a real");
        stored = QVariant(value.toDouble());
        return QString();
    case FieldType::Text:
        if (value.type() != QVariant::String)
            return QStringLiteral("expected a text");
        stored = value;
        return QString();
    case FieldType::Stream:
        if (value.type() != QVariant::ByteArray)
            return QStringLiteral("expected stream bytes");
        stored = value;
        return QString();
    }
    return QStringLiteral("unknown field type");
}

} // namespace

bool KdbWriter::addRecord(int tableIndex, const std::vector<QVariant>& values)
{
    if (!m_db)
        return fail(QStringLiteral("no database is being written"));
    if (tableIndex < 0 || static_cast<std::size_t>(tableIndex) >= m_tables.size())
        return fail(QStringLiteral("no table at index ") + QString::number(tableIndex));
    const Table& table = m_tables[static_cast<std::size_t>(tableIndex)];
    if (values.size() != table.types.size())
        return fail(QStringLiteral("table ") + table.name + QStringLiteral(": a record needs ")
                    + QString::number(table.types.size()) + QStringLiteral(" values, got ")
                    + QString::number(values.size()));
    QByteArray sql = "INSERT INTO " + storeTableName(table.storeId) + " VALUES (NULL";
    for (std::size_t i = 0; i < values.size(); ++i)
        sql += ", ?";
    sql += ")";
    SqliteStatement insert(m_db, sql);
    for (std::size_t i = 0; i < values.size(); ++i) {
        QVariant stored;
        const QString why = checkValue(table.types[i], values[i], stored);
        if (!why.isEmpty())
            return fail(QStringLiteral("table ") + table.name + QStringLiteral(", value ") + QString::number(i + 1)
                        + QStringLiteral(": ") + why);
        if (!insert.bind(static_cast<int>(i + 1), stored))
            return fail(insert.errorText());
    }
    insert.step();
    if (insert.failed())
        return fail(insert.errorText());
    return true;
}

bool KdbWriter::finish()
{
    if (!m_db)
        return fail(QStringLiteral("no database is being written"));
    // The handle is closed whether or not the commit worked; closing with the transaction still
    // open rolls it back. Afterwards create may be called again.
    const bool committed = exec("COMMIT");
    sqlite3_close(m_db);
    m_db = nullptr;
    return committed;
}

} // namespace kvp
