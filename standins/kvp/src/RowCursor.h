#pragma once

#include "FileAddress.h"
#include "SqliteStatement.h"

#include "RowBuffer.h"

struct sqlite3;

namespace kvp {

// Reads single rows of one row store by address. Services read a table in the order its
// listing gave, which is mostly address order: the cursor then only steps to the next row
// instead of searching the tree for every record, and searches only when an address lies
// behind it or far ahead.
class RowCursor {
public:
    RowCursor(sqlite3* db, int storeId);
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // The field values of the row at address (column 1 first) into row, replacing what it
    // held. False when there is no such row or it cannot be read (a damaged page): row then
    // holds no values and the next read searches afresh.
    bool read(FileAddress address, RowBuffer& row);

private:
    void advance();
    void seek(qint64 address);

    SqliteStatement m_statement;
    bool m_onRow = false; // the statement stands on a row whose address is m_address
    qint64 m_address = 0;
};

} // namespace kvp
