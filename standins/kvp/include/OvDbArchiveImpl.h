#pragma once

#include "OvMemStream.h"
#include "StreamItemType.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

// Reads the typed values of a stream in order (encoding in README.md). Every read checks the
// value's type tag and bounds and raises StreamReadError on a mismatch, on the end of the
// stream or on a malformed value; the position then stays at the value that failed.
class OvDbArchiveImpl {
public:
    // The stream must outlive the archive. A null stream reads as an empty one.
    explicit OvDbArchiveImpl(OvMemStream* stream);
    explicit OvDbArchiveImpl(OvMemStream& stream);

    // True when no value is left.
    bool AtEnd() const;
    // Type of the next value; raises StreamReadError at the end or on an unknown tag.
    kvp::StreamItemType PeekType() const;

    // The fixed-size reads are inline: services read millions of them while loading.
    std::int32_t ReadInt()
    {
        const unsigned char* p = next(kvp::StreamItemType::Int, 4);
        m_stream->Skip(5);
        return static_cast<std::int32_t>(u32(p + 1));
    }
    std::int64_t ReadInt64()
    {
        const unsigned char* p = next(kvp::StreamItemType::Int64, 8);
        m_stream->Skip(9);
        return static_cast<std::int64_t>(u64(p + 1));
    }
    double ReadReal()
    {
        const std::uint64_t bits = u64(next(kvp::StreamItemType::Real, 8) + 1);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        m_stream->Skip(9);
        return v;
    }
    bool ReadBool()
    {
        const unsigned char b = next(kvp::StreamItemType::Bool, 1)[1];
        if (b > 1)
            badBool(b);
        m_stream->Skip(2);
        return b == 1;
    }
    QString ReadText();
    // The same read into a text the caller keeps from value to value: its buffer is reused
    // when it is not shared, so reading row after row allocates nothing.
    void ReadText(QString& into);
    // The bytes of the embedded stream (themselves an encoded value sequence).
    QByteArray ReadStream();
    // Passes over the next value, which must be of type, with every check its read makes
    // (the same errors, the position kept on failure) but without building the value: a
    // text that is only skipped costs no allocation.
    void SkipValue(kvp::StreamItemType type);

    // Byte offset of the next value, for messages.
    std::size_t Offset() const;

private:
    static std::uint32_t u32(const unsigned char* b)
    {
        return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16)
               | (std::uint32_t(b[3]) << 24);
    }
    static std::uint64_t u64(const unsigned char* b)
    {
        return std::uint64_t(u32(b)) | (std::uint64_t(u32(b + 4)) << 32);
    }

    // The next value (its tag byte first) when it has the tag and payload bytes follow it;
    // otherwise raises the error that says why. Does not advance.
    const unsigned char* next(kvp::StreamItemType type, std::size_t payload) const
    {
        const char* p = m_stream->Current(1 + payload);
        if (p && static_cast<unsigned char>(*p) == static_cast<unsigned char>(type))
            return reinterpret_cast<const unsigned char*>(p);
        return reinterpret_cast<const unsigned char*>(expect(type, payload)) - 1;
    }
    // Checks the tag of the next value and that payload bytes follow it; returns the payload
    // start without advancing.
    const char* expect(kvp::StreamItemType type, std::size_t payload) const;
    std::uint32_t lengthPrefix(kvp::StreamItemType type) const;
    // Start of the payload of the text or stream value next (after its 4-byte count) and
    // its size in bytes, checked to lie within the stream.
    const char* countedPayload(kvp::StreamItemType type, std::size_t& bytes) const;
    [[noreturn]] void badBool(unsigned char b) const;
    static void copyUnits(QChar* out, const char* p, std::size_t bytes);

    OvMemStream* m_stream;
};
