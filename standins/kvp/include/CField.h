#pragma once

#include "CFileAddressList.h"
#include "FieldType.h"

#include <QString>

namespace kvp {

class CTable;

// One field (column) of a table. Owned by its table.
class CField {
public:
    CField(CTable* table, int column, const QString& name, FieldType type);

    // Lists every record of the table ordered by this field's value: absent values first,
    // then numbers numerically, then texts by UTF-16 code units, then streams bytewise;
    // equal values keep insertion order. descending = true gives the exact reverse.
    // The list is cleared first; false when the table cannot be read (list left empty).
    bool GetAllRecords(CFileAddressList& list, bool descending = false) const;

    const QString& GetName() const { return m_name; }
    FieldType GetType() const { return m_type; }
    // Column number, counting from 1 in field order.
    int GetColumn() const { return m_column; }
    CTable* GetTable() const { return m_table; }

private:
    CTable* m_table;
    int m_column;
    QString m_name;
    FieldType m_type;
};

} // namespace kvp
