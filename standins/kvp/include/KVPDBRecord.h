#pragma once

#include "CStream.h"
#include "CString.h"
#include "FileAddress.h"
#include "RecordValue.h"
#include "RowBuffer.h"

#include <QString>

#include <map>
#include <memory>

namespace kvp {
class CTable;
}

// One record of a table, read once at construction. Columns count from 1 in field order.
// Nothing here throws or crashes on bad input: a null table, a null or unknown address, a
// column outside the table, an unknown field name, an absent value or a value of another
// stored type all give the neutral result named at each call.
class KVPDBRecord {
public:
    KVPDBRecord(kvp::CTable* table, kvp::FileAddress address);
    ~KVPDBRecord();
    KVPDBRecord(const KVPDBRecord& other);
    KVPDBRecord& operator=(const KVPDBRecord& other);
    KVPDBRecord(KVPDBRecord&& other) noexcept;
    KVPDBRecord& operator=(KVPDBRecord&& other) noexcept;

    // True when the record was found and read.
    bool IsValid() const { return m_valid; }

    // An int or int64 value; an int64 gives its low 32 bits. Anything else gives 0
    // (reals are not converted, texts are not parsed).
    int getInteger(int column) const;
    int getInteger(const QString& field) const;
    // An int or int64 value; anything else gives 0.
    qint64 getInt64(int column) const;
    qint64 getInt64(const QString& field) const;
    // A real, or an int/int64 converted to real; anything else gives 0.
    double getDouble(int column) const;
    double getDouble(const QString& field) const;

    // The value as text: a text as stored; an int/int64 in decimal; a real in the shortest
    // form that reads back exactly ("1.5", "4", "1e+21"); an absent value or a stream gives
    // the empty text.
    QString getGString(int column) const;
    QString getGString(const QString& field) const;
    // getGString wrapped as a kvp::CString. The reference stays valid as long as the record.
    const kvp::CString& getCString(int column) const;
    const kvp::CString& getCString(const QString& field) const;

    // The stream of a stream value; every other value gives an empty stream. The reference
    // stays valid as long as the record.
    const kvp::CStream& getStream(int column) const;
    const kvp::CStream& getStream(const QString& field) const;

    // True when the value is absent (SQL NULL), or the column/field does not exist.
    bool isNull(int column) const;

private:
    int columnOf(const QString& field) const;
    const kvp::RecordValue* valueAt(int column) const;

    bool m_valid = false;
    kvp::CTable* m_table = nullptr;
    // The row's values; never changed after construction, so references to the streams
    // inside stay valid for the record's life. Taken from the table's pool and given back.
    std::shared_ptr<kvp::RowBufferPool> m_pool;
    kvp::RowBuffer* m_row = nullptr;
    // Per column, so that references handed out stay valid for the record's life.
    mutable std::map<int, kvp::CString> m_strings;
};
