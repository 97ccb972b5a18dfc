/*
 * Reads one table's rows over a read-only SQLite connection of its own, which handle() opens on
 * first use and the table keeps until it is destroyed. Listings and counts prepare a statement per
 * call, while readRow() goes through one lasting cursor. The fields are added while the database
 * loads its metadata and are then looked up by index or name.
 */
#include "CTable.h"

#include "CDatabase.h"
#include "ReadOnlyVfs.h"
#include "RowCursor.h"
#include "SqliteStatement.h"
#include "StoreNames.h"

#include <sqlite3.h>

namespace kvp {

// A read-only connection holding one read transaction for its life, like the database's own.
struct CTable::Connection {
    sqlite3* db = nullptr;
    explicit Connection(const QString& path)
    {
        const QByteArray utf8 = path.toUtf8();
        if (sqlite3_open_v2(utf8.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, ReadOnlyVfs::name())
                != SQLITE_OK
            || sqlite3_busy_timeout(db, kReaderLockWaitMs) != SQLITE_OK
            || sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails, and it still has to
            // be closed.
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // Every page read is checked against the page bounds, as on the database's connection.
        sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    }
    // Closing a null connection does nothing, so a failed open needs no test here.
    ~Connection() { sqlite3_close(db); }
};

CTable::CTable(CDatabase* database, int storeId, const QString& name)
    : m_database(database), m_storeId(storeId), m_name(name)
{}

CTable::~CTable()
{
    // The cursor's statement goes before its connection.
    m_rows.reset();
    m_connection.reset();
}

sqlite3* CTable::handle() const
{
    // A connection that failed to open is kept as well, with a null db, so later calls do not try
    // again.
    if (!m_connection)
        m_connection = std::make_unique<Connection>(m_database->path());
    return m_connection->db;
}

bool CTable::GetAllRecords(CFileAddressList& list) const
{
    list.Clear();
    SqliteStatement rows(handle(), "SELECT rid FROM " + storeTableName(m_storeId) + " ORDER BY rid");
    while (rows.step())
        list.Add(static_cast<FileAddress>(rows.int64At(0)));
    // A listing that breaks off midway is emptied, so false never comes with part of the rows.
    if (rows.failed()) {
        list.Clear();
        return false;
    }
    return true;
}

int CTable::RecordCount() const
{
    SqliteStatement count(handle(), "SELECT count(*) FROM " + storeTableName(m_storeId));
    // 0 stands both for an empty table and for a count that could not be read.
    return count.step() ? static_cast<int>(count.int64At(0)) : 0;
}

CField* CTable::GetField(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_fields.size())
        return nullptr;
    return m_fields[static_cast<std::size_t>(index)].get();
}

CField* CTable::GetField(const QString& name) const
{
    // Names must match exactly, including case; of two equal names the first added wins.
    for (const auto& field : m_fields)
        if (field->GetName() == name)
            return field.get();
    return nullptr;
}

void CTable::addField(const QString& name, FieldType type)
{
    // Columns are numbered from 1 while indexes start at 0: the first field added gets column 1
    // and is found by GetField(0).
    m_fields.push_back(std::make_unique<CField>(const_cast<CTable*>(this), FieldCount() + 1, name, type));
}

bool CTable::readRow(FileAddress address, RowBuffer& row) const
{
    if (!m_rows)
        m_rows = std::make_unique<RowCursor>(handle(), m_storeId);
    return m_rows->read(address, row);
}

} // namespace kvp
