#pragma once

#include <QByteArray>

#include <cstddef>

// A read cursor over bytes in memory. Reads never go past the length.
class OvMemStream {
public:
    // copyBuffer false: a view over buffer, which must outlive the stream; true: the stream
    // keeps its own copy. A null buffer is an empty stream.
    OvMemStream(bool copyBuffer, const void* buffer, std::size_t length);
    OvMemStream(const OvMemStream&) = delete;
    OvMemStream& operator=(const OvMemStream&) = delete;

    std::size_t Length() const { return m_length; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_length - m_pos; }
    bool AtEnd() const { return m_pos >= m_length; }

    // Copies n bytes to out and advances; false (nothing read, position kept) when fewer
    // than n bytes remain.
    bool Read(void* out, std::size_t n);
    // Like Read, but keeps the position.
    bool Peek(void* out, std::size_t n) const;
    // Advances by n; false (position kept) when fewer than n bytes remain.
    bool Skip(std::size_t n)
    {
        if (n > Remaining())
            return false;
        m_pos += n;
        return true;
    }
    // The next n bytes without advancing; null when fewer remain.
    const char* Current(std::size_t n) const { return n <= Remaining() ? m_data + m_pos : nullptr; }

private:
    QByteArray m_copy;
    const char* m_data;
    std::size_t m_length;
    std::size_t m_pos = 0;
};
