#pragma once

#include <QByteArray>

#include <cstddef>

namespace kvp {

// Bytes of one stream field. An absent field gives an empty stream (UsedLen() == 0). A
// record's streams are views of the bytes the record copied from its row; a stream made
// from a byte array keeps that array.
class CStream {
public:
    CStream() = default;
    explicit CStream(const QByteArray& bytes) : m_owned(bytes), m_data(m_owned.constData()), m_size(bytes.size()) {}
    // A view of size bytes at data, which whoever makes it keeps alive and unchanged for
    // the stream's life.
    static CStream view(const char* data, std::size_t size)
    {
        CStream s;
        s.m_data = data;
        s.m_size = size;
        return s;
    }

    // Start of the used bytes; never null (an empty stream points at an empty buffer).
    const char* Buffer() const { return m_data; }
    // Bytes in use.
    std::size_t UsedLen() const { return m_size; }
    // Capacity; ours always equals UsedLen().
    std::size_t Length() const { return m_size; }

    QByteArray bytes() const
    {
        return m_owned.constData() == m_data ? m_owned : QByteArray(m_data, static_cast<int>(m_size));
    }

private:
    // A copied or moved byte array keeps its data where it was, so m_data stays valid.
    QByteArray m_owned;
    const char* m_data = "";
    std::size_t m_size = 0;
};

} // namespace kvp
