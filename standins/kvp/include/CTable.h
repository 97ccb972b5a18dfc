#pragma once

#include "CField.h"
#include "CFileAddressList.h"
#include "RowBuffer.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;

namespace kvp {

class CDatabase;
class RowCursor;

// One table of an open database. Owned by the database; valid until Close().
// A table reads through a read-only connection of its own, so different tables of one
// database may be read from different threads at the same time (one thread per table).
class CTable {
public:
    CTable(CDatabase* database, int storeId, const QString& name);
    ~CTable();
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;

    // Every record in insertion order. The list is cleared first; false when the table
    // cannot be read (the list is then empty).
    bool GetAllRecords(CFileAddressList& list) const;
    // Number of records; 0 when the table cannot be read.
    int RecordCount() const;

    // The field at index (0 = first field, the identifier field); null outside the range.
    CField* GetField(int index) const;
    // The field named name (exact, case-sensitive); null when there is none.
    CField* GetField(const QString& name) const;
    int FieldCount() const { return static_cast<int>(m_fields.size()); }

    const QString& GetName() const { return m_name; }
    CDatabase* GetDatabase() const { return m_database; }

    // Used by the database while loading its metadata, and by records.
    void addField(const QString& name, FieldType type);
    int storeId() const { return m_storeId; }
    // The field values of the record at address (column 1 first) into row; false (no
    // values) when there is none or it cannot be read.
    bool readRow(FileAddress address, RowBuffer& row) const;
    // Where the table's records keep their row buffers between records.
    const std::shared_ptr<RowBufferPool>& rowBuffers() const { return m_rowBuffers; }
    // The table's own connection, opened at its first use; null when it cannot be opened.
    sqlite3* handle() const;

private:
    struct Connection;

    CDatabase* m_database;
    int m_storeId;
    QString m_name;
    std::vector<std::unique_ptr<CField>> m_fields;
    mutable std::unique_ptr<Connection> m_connection; // opened at the first read
    mutable std::unique_ptr<RowCursor> m_rows;        // made at the first record read
    std::shared_ptr<RowBufferPool> m_rowBuffers = std::make_shared<RowBufferPool>();
};

} // namespace kvp
