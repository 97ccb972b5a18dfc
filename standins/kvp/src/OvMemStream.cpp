#include "OvMemStream.h"

#include <cstring>

OvMemStream::OvMemStream(bool copyBuffer, const void* buffer, std::size_t length)
    : m_data(static_cast<const char*>(buffer)), m_length(buffer ? length : 0)
{
    // Without a copy the caller's buffer must outlive this stream.
    if (copyBuffer && buffer) {
        m_copy = QByteArray(static_cast<const char*>(buffer), static_cast<int>(length));
        m_data = m_copy.constData();
    }
    // A null buffer counts as empty data of length 0, and m_data still points somewhere valid.
    if (!m_data)
        m_data = "";
}

bool OvMemStream::Read(void* out, std::size_t n)
{
    if (!Peek(out, n))
        return false;
    m_pos += n;
    return true;
}

bool OvMemStream::Peek(void* out, std::size_t n) const
{
    const char* p = Current(n);
    if (!p)
        return false;
    // A zero-length request succeeds without touching out.
    if (n)
        std::memcpy(out, p, n);
    return true;
}
