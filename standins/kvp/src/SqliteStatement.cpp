/*
 * Wraps one prepared statement: bind parameters, step to a row, read its columns, reset to run
 * again. A statement that could not be prepared stays null, so binding and stepping return false
 * and the column count is 0. The column readers do not check for that and need a row from a
 * successful step. A failure is remembered in m_failed, which tells an error from the ordinary end
 * of the rows.
 */
#include "SqliteStatement.h"

#include "StoredText.h"

#include <sqlite3.h>

namespace kvp {

SqliteStatement::SqliteStatement(sqlite3* db, const QByteArray& sql) : m_db(db)
{
    if (!db || sqlite3_prepare_v2(db, sql.constData(), sql.size(), &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_failed = true;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteStatement::bind(int index, const QVariant& value)
{
    if (!m_stmt)
        return false;
    int rc = SQLITE_MISUSE;
    if (!value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        // Types not listed, such as unsigned 64-bit integers, reach the default and are refused
        // without marking the statement as failed.
        switch (static_cast<QMetaType::Type>(value.type())) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong: rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong()); break;
        case QMetaType::Bool: rc = sqlite3_bind_int64(m_stmt, index, value.toBool() ? 1 : 0); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, index, value.toDouble()); break;
        case QMetaType::QString: {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy at once; utf8 is gone when this
            // block ends, well before the next step.
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // An empty blob must stay a blob (not NULL): bind a zero-length blob explicitly.
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(m_stmt, index, 0)
                                 : sqlite3_bind_blob(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        default: return false;
        }
    }
    if (rc != SQLITE_OK) {
        m_failed = true;
        return false;
    }
    return true;
}

bool SqliteStatement::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end; any other code than a row, a busy database for example,
    // counts as a failure.
    if (rc != SQLITE_DONE)
        m_failed = true;
    return false;
}

void SqliteStatement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        m_failed = false;
        // sqlite3_reset keeps the bound values, so they are cleared separately and an unbound
        // parameter reads as NULL in the next run.
        sqlite3_clear_bindings(m_stmt);
    }
}

int SqliteStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

qint64 SqliteStatement::int64At(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::textAt(int column) const
{
    // The text is fetched before its length: sqlite3_column_text may convert the value, and the
    // byte count has to be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? storedText(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant SqliteStatement::valueAt(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: return QVariant(textAt(column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        // SQLite returns a null pointer for a blob of length zero. The empty, non-null array keeps
        // it apart from NULL, which becomes an invalid QVariant.
        return QVariant(data ? QByteArray(static_cast<const char*>(data), size) : QByteArray(""));
    }
    default: return QVariant();
    }
}

std::size_t SqliteStatement::viewValue(int column, RecordValue& value) const
{
    // Cleared first, so that a reused value keeps nothing from an earlier row; NULL leaves it in
    // this default state.
    value = RecordValue();
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        value.kind = RecordValue::Kind::Integer;
        value.integer = sqlite3_column_int64(m_stmt, column);
        return 0;
    case SQLITE_FLOAT:
        value.kind = RecordValue::Kind::Real;
        value.real = sqlite3_column_double(m_stmt, column);
        return 0;
    case SQLITE_TEXT: {
        value.kind = RecordValue::Kind::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        // An empty text keeps its kind but gets no pointer and adds 0 to the byte total from which
        // RowCursor::read sizes its buffer.
        if (!text || size <= 0)
            return 0;
        value.text = text;
        value.textSize = size;
        return static_cast<std::size_t>(size);
    }
    case SQLITE_BLOB: {
        value.kind = RecordValue::Kind::Blob;
        const void* data = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        if (!data || size <= 0)
            return 0;
        value.blob = CStream::view(static_cast<const char*>(data), static_cast<std::size_t>(size));
        return static_cast<std::size_t>(size);
    }
    default: return 0;
    }
}

QString SqliteStatement::errorText() const
{
    // SQLite keeps one message per connection, so a later call on the same connection can replace
    // it.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database");
}

} // namespace kvp
