#include "RowCursor.h"

#include "StoreNames.h"

#include <cstdint>
#include <cstring>

namespace kvp {

namespace {
// Steps tried before a search: covers the gaps a few deleted rows leave, and no more, so a
// jump far ahead costs one search rather than a walk over the rows in between.
constexpr int kForwardSteps = 8;
} // namespace

RowCursor::RowCursor(sqlite3* db, int storeId)
    : m_statement(db, "SELECT * FROM " + storeTableName(storeId) + " WHERE rid >= ? ORDER BY rid")
{}

void RowCursor::advance()
{
    m_onRow = m_statement.step();
    if (m_onRow)
        m_address = m_statement.int64At(0);
}

void RowCursor::seek(qint64 address)
{
    m_statement.reset();
    m_onRow = m_statement.bind(1, QVariant(static_cast<qlonglong>(address)));
    if (m_onRow)
        advance();
}

bool RowCursor::read(FileAddress address, RowBuffer& row)
{
    row.values.clear();
    if (!m_statement.ok() || address == 0 || address > static_cast<FileAddress>(INT64_MAX))
        return false;
    const auto wanted = static_cast<qint64>(address);
    const bool behind = m_onRow && m_address < wanted;
    if (behind)
        for (int i = 0; m_onRow && m_address < wanted && i < kForwardSteps; ++i)
            advance();
    // Stepping from behind onto a later row proves the address absent; anything else
    // (ahead of it, out of steps, at the end, after an error) is settled by a search.
    const bool settled = m_onRow && (m_address == wanted || (behind && m_address > wanted));
    if (!settled)
        seek(wanted);
    if (!m_onRow || m_address != wanted)
        return false;
    // Column 0 is the row id; the fields follow. Their texts and streams are copied into
    // the row's own bytes in one go.
    const int columns = m_statement.columnCount();
    row.values.resize(static_cast<std::size_t>(columns > 0 ? columns - 1 : 0));
    std::size_t bytes = 0;
    for (int c = 1; c < columns; ++c)
        bytes += m_statement.viewValue(c, row.values[static_cast<std::size_t>(c) - 1]);
    char* out = row.setBytes(bytes);
    for (RecordValue& v : row.values) {
        if (v.kind == RecordValue::Kind::Text && v.textSize > 0) {
            std::memcpy(out, v.text, static_cast<std::size_t>(v.textSize));
            v.text = out;
            out += v.textSize;
        } else if (v.kind == RecordValue::Kind::Blob && v.blob.UsedLen() > 0) {
            const std::size_t n = v.blob.UsedLen();
            std::memcpy(out, v.blob.Buffer(), n);
            v.blob = CStream::view(out, n);
            out += n;
        }
    }
    return true;
}

} // namespace kvp
