/*
 * Lists a table's record addresses once, at construction; the batched walk then builds records
 * from that list on the reading thread.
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

void TableRecords::readInto(RecordQueue& queue, bool skipNull) const
{
    constexpr std::size_t kBatch = 512;
    RecordQueue::Batch batch;
    batch.reserve(kBatch);
    for (int i = 0; i < list_.GetCount(); ++i) {
        const kvp::FileAddress at = list_.GetItem(i);
        if (skipNull && at == 0)
            continue;
        batch.emplace_back(table_, at);
        if (batch.size() == kBatch) {
            if (!queue.push(std::move(batch)))
                return;
            // A fresh vector, because the moved one's content is unspecified.
            batch = RecordQueue::Batch();
            batch.reserve(kBatch);
        }
    }
    // The remainder: 1200 records go out as 512, 512 and 176.
    if (!batch.empty() && !queue.push(std::move(batch)))
        return;
    queue.close();
}
