/*
 * Lists a table's record addresses once, at construction, in insertion order or through its first
 * field.
 */
#include "TableRecords.h"

#include "CField.h"
#include "CTable.h"

TableRecords::TableRecords(kvp::CTable* table, Order order) : table_(table)
{
    if (!table)
        return;
    if (order == Order::Insertion)
        table->GetAllRecords(list_);
    else if (kvp::CField* id = table->GetField(0))
        id->GetAllRecords(list_, false);
}
