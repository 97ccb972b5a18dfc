/*
 * Holds one table row, with typed getters that answer a missing or mismatched value with a default
 * instead of an error. The constructor borrows a row buffer from the table's pool and fills it
 * through readRow(); the destructor gives it back and moves hand it on, so a buffer has one owner
 * at a time. Getters by name turn the field into its column number and call the getter by column,
 * which looks the value up through valueAt().
 */
#include "KVPDBRecord.h"

#include "CTable.h"
#include "StoredText.h"

#include <QLocale>

using Kind = kvp::RecordValue::Kind;

namespace {

const kvp::CStream& emptyStream()
{
    static const kvp::CStream empty;
    return empty;
}

bool isInteger(const kvp::RecordValue* v)
{
    return v && v->kind == Kind::Integer;
}

} // namespace

KVPDBRecord::KVPDBRecord(kvp::CTable* table, kvp::FileAddress address) : m_table(table)
{
    if (!table)
        return;
    m_pool = table->rowBuffers();
    m_row = m_pool->take();
    // A failed read only leaves m_valid false; the buffer stays with the record until the
    // destructor gives it back.
    m_valid = table->readRow(address, *m_row);
}

KVPDBRecord::~KVPDBRecord()
{
    if (m_row)
        m_pool->give(m_row);
}

KVPDBRecord::KVPDBRecord(const KVPDBRecord& other)
    : m_valid(other.m_valid), m_table(other.m_table), m_pool(other.m_pool), m_strings(other.m_strings)
{
    if (other.m_row) {
        // The copy needs a buffer of its own, because each record gives its buffer back.
        m_row = m_pool->take();
        m_row->copyFrom(*other.m_row);
    }
}

KVPDBRecord& KVPDBRecord::operator=(const KVPDBRecord& other)
{
    if (this != &other) {
        // Copying first leaves this record untouched until the new row is ready; the move
        // assignment then returns the old buffer.
        KVPDBRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

KVPDBRecord::KVPDBRecord(KVPDBRecord&& other) noexcept
    : m_valid(other.m_valid), m_table(other.m_table), m_pool(std::move(other.m_pool)), m_row(other.m_row),
      m_strings(std::move(other.m_strings))
{
    // Without this, both destructors would give the same buffer back.
    other.m_row = nullptr;
    other.m_valid = false;
}

KVPDBRecord& KVPDBRecord::operator=(KVPDBRecord&& other) noexcept
{
    if (this != &other) {
        // Must come before m_pool is replaced: the old buffer belongs to the pool it was taken
        // from.
        if (m_row)
            m_pool->give(m_row);
        m_valid = other.m_valid;
        m_table = other.m_table;
        m_pool = std::move(other.m_pool);
        m_row = other.m_row;
        m_strings = std::move(other.m_strings);
        other.m_row = nullptr;
        other.m_valid = false;
    }
    return *this;
}

const kvp::RecordValue* KVPDBRecord::valueAt(int column) const
{
    // Columns start at 1: in a row of three values, column 1 reads values[0], while 0 and 4 give
    // null.
    if (!m_row || column < 1 || static_cast<std::size_t>(column) > m_row->values.size())
        return nullptr;
    const kvp::RecordValue& v = m_row->values[static_cast<std::size_t>(column) - 1];
    return v.kind == Kind::Absent ? nullptr : &v;
}

int KVPDBRecord::columnOf(const QString& field) const
{
    // 0 is no column, so an invalid record or an unknown name ends in valueAt() as an absent
    // value.
    if (!m_valid || !m_table)
        return 0;
    const kvp::CField* f = m_table->GetField(field);
    return f ? f->GetColumn() : 0;
}

// A stored 4294967301, which is 2^32 + 5, comes out as 5. Reals and texts are not converted but
// give 0.
int KVPDBRecord::getInteger(int column) const
{
    const kvp::RecordValue* v = valueAt(column);
    // Keep the low 32 bits, as a narrowing of the stored 64-bit value.
    return isInteger(v) ? static_cast<int>(static_cast<quint32>(static_cast<quint64>(v->integer))) : 0;
}

int KVPDBRecord::getInteger(const QString& field) const
{
    return getInteger(columnOf(field));
}

qint64 KVPDBRecord::getInt64(int column) const
{
    const kvp::RecordValue* v = valueAt(column);
    return isInteger(v) ? v->integer : 0;
}

qint64 KVPDBRecord::getInt64(const QString& field) const
{
    return getInt64(columnOf(field));
}

double KVPDBRecord::getDouble(int column) const
{
    const kvp::RecordValue* v = valueAt(column);
    if (!v)
        return 0.0;
    if (v->kind == Kind::Real)
        return v->real;
    // Beyond 2^53 a double cannot hold every integer: 9007199254740993 becomes 9007199254740992.
    if (v->kind == Kind::Integer)
        return static_cast<double>(v->integer);
    return 0.0;
}

double KVPDBRecord::getDouble(const QString& field) const
{
    return getDouble(columnOf(field));
}

QString KVPDBRecord::getGString(int column) const
{
    const kvp::RecordValue* v = valueAt(column);
    if (!v)
        return QString();
    switch (v->kind) {
    case Kind::Integer: return QString::number(v->integer);
    // The shortest digits that read back as the same double, so 0.1 gives "0.1".
    case Kind::Real: return QString::number(v->real, 'g', QLocale::FloatingPointShortest);
    case Kind::Text:
        // A stored empty text is a value: empty, but not the null text of an absent one.
        return v->textSize == 0 ? QString(QLatin1String("")) : kvp::storedText(v->text, v->textSize);
    // A blob has no text form and gives a null text, just like an absent value.
    default: return QString();
    }
}

QString KVPDBRecord::getGString(const QString& field) const
{
    return getGString(columnOf(field));
}

const kvp::CString& KVPDBRecord::getCString(int column) const
{
    // Each column is converted once and kept, since the caller gets a reference, which must not
    // outlive this record. Unknown names share the entry of column 0.
    auto it = m_strings.find(column);
    if (it == m_strings.end())
        it = m_strings.emplace(column, kvp::CString(getGString(column))).first;
    return it->second;
}

const kvp::CString& KVPDBRecord::getCString(const QString& field) const
{
    return getCString(columnOf(field));
}

const kvp::CStream& KVPDBRecord::getStream(int column) const
{
    const kvp::RecordValue* v = valueAt(column);
    // The reference points into the row buffer, which goes back to the pool with the record; only
    // the shared empty stream lasts longer.
    return v && v->kind == Kind::Blob ? v->blob : emptyStream();
}

const kvp::CStream& KVPDBRecord::getStream(const QString& field) const
{
    return getStream(columnOf(field));
}

bool KVPDBRecord::isNull(int column) const
{
    // Also true for an unknown field or a column out of range, not only for an absent value.
    return valueAt(column) == nullptr;
}
