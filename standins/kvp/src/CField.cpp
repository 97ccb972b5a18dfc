#include "CField.h"

#include "CDatabase.h"
#include "CTable.h"
#include "SqliteStatement.h"
#include "StoreNames.h"

#include <algorithm>
#include <utility>

namespace kvp {

CField::CField(CTable* table, int column, const QString& name, FieldType type)
    : m_table(table), m_column(column), m_name(name), m_type(type)
{}

namespace {

// Rank of a stored value's kind in the listing order: absent, numbers, texts, streams.
int kindRank(const QVariant& v)
{
    if (!v.isValid())
        return 0;
    switch (static_cast<QMetaType::Type>(v.type())) {
    case QMetaType::LongLong:
    case QMetaType::Double: return 1;
    case QMetaType::QString: return 2;
    default: return 3;
    }
}

// Negative, 0 or positive like a three-way compare.
int compareValues(const QVariant& a, const QVariant& b)
{
    const int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: {
        const bool ai = a.type() == QVariant::LongLong, bi = b.type() == QVariant::LongLong;
        if (ai && bi) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // long double keeps every 64-bit integer exact on the platforms we build for.
        const long double x = ai ? static_cast<long double>(a.toLongLong()) : a.toDouble();
        const long double y = bi ? static_cast<long double>(b.toLongLong()) : b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2:
        // QString::compare orders by UTF-16 code units.
        return a.toString().compare(b.toString(), Qt::CaseSensitive);
    case 3: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: return 0;
    }
}

} // namespace

bool CField::GetAllRecords(CFileAddressList& list, bool descending) const
{
    list.Clear();
    std::vector<std::pair<QVariant, FileAddress>> rows;
    SqliteStatement read(m_table->handle(), "SELECT rid, " + storeColumnName(m_column) + " FROM "
                                                + storeTableName(m_table->storeId()) + " ORDER BY rid");
    while (read.step())
        rows.emplace_back(read.valueAt(1), static_cast<FileAddress>(read.int64At(0)));
    if (read.failed() || !read.ok())
        return false;
    const auto before = [](const auto& x, const auto& y) { return compareValues(x.first, y.first) < 0; };
    // Identifiers are mostly given in insertion order: one pass finds that out, and the
    // sort, the bulk of the listing's time, is then left out.
    if (!std::is_sorted(rows.begin(), rows.end(), before))
        std::stable_sort(rows.begin(), rows.end(), before);
    if (descending)
        std::reverse(rows.begin(), rows.end());
    for (const auto& row : rows)
        list.Add(row.second);
    return true;
}

} // namespace kvp
