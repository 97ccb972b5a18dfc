#ifndef QTX_TABLE_RECORDS_H
#define QTX_TABLE_RECORDS_H

#include "CFileAddressList.h"
#include "CStream.h"
#include "KVPDBRecord.h"
#include "OvDbArchiveImpl.h"
#include "OvMemStream.h"

namespace kvp {
class CTable;
}

// The records of one table in one of the orders the services read them in, walked one by
// one: every reader of a project table goes through here. A record allocates nothing once
// the first ones made room (the table hands each one's buffer to the next), so a table is
// read and used on one thread; tables of one database go on threads of their own.
class TableRecords {
public:
    enum class Order {
        Insertion, // the table's own listing
        Identifier // the listing through the identifier field (the first field)
    };

    // A null table, or one without fields for the identifier order, has no records.
    TableRecords(kvp::CTable* table, Order order);

    int count() const { return list_.GetCount(); }
    bool isEmpty() const { return list_.GetCount() == 0; }
    kvp::CTable* table() const { return table_; }
    kvp::FileAddress address(int i) const { return list_.GetItem(i); }

    // visit(record) for every record in order; with skipNull, positions whose address is
    // null are passed over. What visit throws ends the walk.
    template <typename Visit>
    void forEach(Visit&& visit, bool skipNull = false) const
    {
        for (int i = 0; i < list_.GetCount(); ++i) {
            const kvp::FileAddress at = list_.GetItem(i);
            if (skipNull && at == 0)
                continue;
            const KVPDBRecord record(table_, at);
            visit(record);
        }
    }

    // visit(record, archive) with the archive reading the stream of column, for every record.
    template <typename Visit>
    void forEachStream(int column, Visit&& visit, bool skipNull = false) const
    {
        forEach(
            [&](const KVPDBRecord& record) {
                readStream(record.getStream(column), [&](OvDbArchiveImpl& archive) { visit(record, archive); });
            },
            skipNull);
    }

    // read(archive) over the values of one stream.
    template <typename Read>
    static void readStream(const kvp::CStream& stream, Read&& read)
    {
        OvMemStream bytes(false, stream.Buffer(), stream.UsedLen());
        OvDbArchiveImpl archive(bytes);
        read(archive);
    }

private:
    kvp::CTable* table_;
    kvp::CFileAddressList list_;
};

#endif
