#pragma once

#include <QByteArray>

#include <cstddef>

namespace kvp {

// Bytes of one stream field. An absent field gives an empty stream (UsedLen() == 0).
class CStream {
public:
    CStream() = default;
    explicit CStream(const QByteArray& bytes) : m_bytes(bytes) {}

    // Start of the used bytes; never null (an empty stream points at an empty buffer).
    const char* Buffer() const { return m_bytes.constData(); }
    // Bytes in use.
    std::size_t UsedLen() const { return static_cast<std::size_t>(m_bytes.size()); }
    // Capacity; ours always equals UsedLen().
    std::size_t Length() const { return static_cast<std::size_t>(m_bytes.size()); }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace kvp
