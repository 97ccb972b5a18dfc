/*
 * Builds a byte sequence of tagged items: one type byte, then the payload. Numbers are written low
 * byte first on every platform, and texts and nested streams carry a 32-bit length before their
 * content. Each write appends to m_bytes and returns the encoder, so calls can be chained and
 * their order is the order of the items.
 */
#include "StreamEncoder.h"

#include "StreamItemType.h"

#include <cstring>

namespace {

void putU32(QByteArray& out, std::uint32_t v)
{
    // Shifting instead of copying memory fixes the byte order: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putU64(QByteArray& out, std::uint64_t v)
{
    putU32(out, static_cast<std::uint32_t>(v));
    putU32(out, static_cast<std::uint32_t>(v >> 32));
}

void putTag(QByteArray& out, kvp::StreamItemType type)
{
    out.append(static_cast<char>(type));
}

} // namespace

StreamEncoder& StreamEncoder::writeInt(std::int32_t value)
{
    putTag(m_bytes, kvp::StreamItemType::Int);
    putU32(m_bytes, static_cast<std::uint32_t>(value));
    return *this;
}

StreamEncoder& StreamEncoder::writeInt64(std::int64_t value)
{
    putTag(m_bytes, kvp::StreamItemType::Int64);
    putU64(m_bytes, static_cast<std::uint64_t>(value));
    return *this;
}

StreamEncoder& StreamEncoder::writeReal(double value)
{
    std::uint64_t bits;
    // Copies the bit pattern, so the exact double is kept, including negative zero and NaN.
    std::memcpy(&bits, &value, sizeof bits);
    putTag(m_bytes, kvp::StreamItemType::Real);
    putU64(m_bytes, bits);
    return *this;
}

StreamEncoder& StreamEncoder::writeBool(bool value)
{
    putTag(m_bytes, kvp::StreamItemType::Bool);
    m_bytes.append(value ? '\1' : '\0');
    return *this;
}

StreamEncoder& StreamEncoder::writeText(const QString& value)
{
    putTag(m_bytes, kvp::StreamItemType::Text);
    // The length counts UTF-16 units, not bytes: "A" gives the tag, 01 00 00 00, then 41 00. A
    // character outside the basic plane counts as two.
    putU32(m_bytes, static_cast<std::uint32_t>(value.size()));
    for (QChar c : value) {
        m_bytes.append(static_cast<char>(c.unicode() & 0xff));
        m_bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return *this;
}

StreamEncoder& StreamEncoder::writeStream(const QByteArray& encoded)
{
    putTag(m_bytes, kvp::StreamItemType::Stream);
    putU32(m_bytes, static_cast<std::uint32_t>(encoded.size()));
    m_bytes.append(encoded);
    return *this;
}
