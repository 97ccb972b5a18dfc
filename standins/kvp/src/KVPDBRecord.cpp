#include "KVPDBRecord.h"

#include "CTable.h"
#include "SqliteStatement.h"

#include <QLocale>

namespace {

const kvp::CStream& emptyStream()
{
    static const kvp::CStream empty;
    return empty;
}

bool isInteger(const QVariant* v)
{
    return v && v->type() == QVariant::LongLong;
}

} // namespace

KVPDBRecord::KVPDBRecord(kvp::CTable* table, kvp::FileAddress address) : m_table(table)
{
    if (!table || address == 0 || address > static_cast<kvp::FileAddress>(INT64_MAX))
        return;
    kvp::SqliteStatement* row = table->rowStatement();
    if (!row)
        return;
    row->reset();
    row->bind(1, QVariant(static_cast<qlonglong>(address)));
    if (row->step()) {
        // Column 0 is the row id; the fields follow.
        for (int c = 1; c < row->columnCount(); ++c)
            m_values.push_back(row->valueAt(c));
        m_valid = true;
    }
    row->reset();
}

const QVariant* KVPDBRecord::valueAt(int column) const
{
    if (column < 1 || static_cast<std::size_t>(column) > m_values.size())
        return nullptr;
    const QVariant& v = m_values[static_cast<std::size_t>(column) - 1];
    return v.isValid() ? &v : nullptr;
}

int KVPDBRecord::columnOf(const QString& field) const
{
    if (!m_valid || !m_table)
        return 0;
    const kvp::CField* f = m_table->GetField(field);
    return f ? f->GetColumn() : 0;
}

int KVPDBRecord::getInteger(int column) const
{
    const QVariant* v = valueAt(column);
    // Keep the low 32 bits, as a narrowing of the stored 64-bit value.
    return isInteger(v) ? static_cast<int>(static_cast<quint32>(static_cast<quint64>(v->toLongLong()))) : 0;
}

int KVPDBRecord::getInteger(const QString& field) const
{
    return getInteger(columnOf(field));
}

qint64 KVPDBRecord::getInt64(int column) const
{
    const QVariant* v = valueAt(column);
    return isInteger(v) ? v->toLongLong() : 0;
}

qint64 KVPDBRecord::getInt64(const QString& field) const
{
    return getInt64(columnOf(field));
}

double KVPDBRecord::getDouble(int column) const
{
    const QVariant* v = valueAt(column);
    if (!v)
        return 0.0;
    if (v->type() == QVariant::Double)
        return v->toDouble();
    if (v->type() == QVariant::LongLong)
        return static_cast<double>(v->toLongLong());
    return 0.0;
}

double KVPDBRecord::getDouble(const QString& field) const
{
    return getDouble(columnOf(field));
}

QString KVPDBRecord::getGString(int column) const
{
    const QVariant* v = valueAt(column);
    if (!v)
        return QString();
    switch (static_cast<QMetaType::Type>(v->type())) {
    case QMetaType::LongLong:
        return QString::number(v->toLongLong());
    case QMetaType::Double:
        return QString::number(v->toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QString:
        return v->toString();
    default:
        return QString();
    }
}

QString KVPDBRecord::getGString(const QString& field) const
{
    return getGString(columnOf(field));
}

const kvp::CString& KVPDBRecord::getCString(int column) const
{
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
    const QVariant* v = valueAt(column);
    if (!v || v->type() != QVariant::ByteArray)
        return emptyStream();
    auto it = m_streams.find(column);
    if (it == m_streams.end())
        it = m_streams.emplace(column, kvp::CStream(v->toByteArray())).first;
    return it->second;
}

const kvp::CStream& KVPDBRecord::getStream(const QString& field) const
{
    return getStream(columnOf(field));
}

bool KVPDBRecord::isNull(int column) const
{
    return valueAt(column) == nullptr;
}
