#pragma once

#include <QByteArray>

namespace kvp {

// SQL names of our own storage. Outside table and field names never appear in SQL text: a
// table's rows live in kvp_t<storeId> with columns c1, c2, ... and the row id "rid".
inline QByteArray storeTableName(int storeId)
{
    return "kvp_t" + QByteArray::number(storeId);
}

inline QByteArray storeColumnName(int column)
{
    return "c" + QByteArray::number(column);
}

constexpr const char* kFormatMarker = "kvp-kdb";
constexpr const char* kFormatVersion = "1";

} // namespace kvp
