#include "CTable.h"

#include "CDatabase.h"
#include "RowCursor.h"
#include "SqliteStatement.h"
#include "StoreNames.h"

namespace kvp {

CTable::CTable(CDatabase* database, int storeId, const QString& name)
    : m_database(database), m_storeId(storeId), m_name(name)
{
}

CTable::~CTable() = default;

bool CTable::GetAllRecords(CFileAddressList& list) const
{
    list.Clear();
    SqliteStatement rows(m_database->handle(), "SELECT rid FROM " + storeTableName(m_storeId) + " ORDER BY rid");
    while (rows.step())
        list.Add(static_cast<FileAddress>(rows.int64At(0)));
    if (rows.failed()) {
        list.Clear();
        return false;
    }
    return true;
}

int CTable::RecordCount() const
{
    SqliteStatement count(m_database->handle(), "SELECT count(*) FROM " + storeTableName(m_storeId));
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
    for (const auto& field : m_fields)
        if (field->GetName() == name)
            return field.get();
    return nullptr;
}

void CTable::addField(const QString& name, FieldType type)
{
    m_fields.push_back(std::make_unique<CField>(const_cast<CTable*>(this), FieldCount() + 1, name, type));
}

bool CTable::readRow(FileAddress address, std::vector<RecordValue>& values) const
{
    if (!m_rows)
        m_rows = std::make_unique<RowCursor>(m_database->handle(), m_storeId);
    return m_rows->read(address, values);
}

} // namespace kvp
