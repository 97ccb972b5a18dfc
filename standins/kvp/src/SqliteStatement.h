#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "RecordValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kvp {

// How long a read-only connection waits for its file's shared lock, where SQLite offers no
// lock-free file layer (ReadOnlyVfs): Windows takes that lock through a brief exclusive lock
// on one byte, so connections of one file that start reading at the same moment on
// different threads could find the file busy for an instant.
constexpr int kReaderLockWaitMs = 2000;

// One prepared SQLite statement, finalized on destruction. Outside texts only ever enter
// through bind(), never through the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QByteArray& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // Binds parameter index (from 1): an invalid QVariant() -> NULL (a typed value is a value
    // even when empty), integers, doubles, QString
    // (UTF-8), QByteArray (blob). False for another value type or an SQLite failure.
    bool bind(int index, const QVariant& value);
    // SQLITE_ROW -> true with a row; false at the end or on an error (see failed()).
    bool step();
    bool failed() const { return m_failed; }
    // Back to the start with no parameters bound; forgets a failed step (not a failed prepare).
    void reset();

    int columnCount() const;
    qint64 int64At(int column) const;
    QString textAt(int column) const;
    // NULL -> null QVariant, INTEGER -> qint64, FLOAT -> double, TEXT -> QString, BLOB -> QByteArray.
    QVariant valueAt(int column) const;
    // The value as a record keeps it, without a QVariant in between; a text or stream views
    // SQLite's bytes, valid until the next step. Returns the number of those bytes.
    std::size_t viewValue(int column, RecordValue& value) const;
    QString errorText() const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

} // namespace kvp
