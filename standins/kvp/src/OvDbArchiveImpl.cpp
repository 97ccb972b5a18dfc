#include "OvDbArchiveImpl.h"

#include "StreamReadError.h"

#include <cstring>

using kvp::StreamItemType;

namespace {

// A range test: it relies on the tags from Int to Stream being consecutive.
bool knownTag(unsigned char tag)
{
    return tag >= static_cast<unsigned char>(StreamItemType::Int)
           && tag <= static_cast<unsigned char>(StreamItemType::Stream);
}

std::string typeName(StreamItemType type)
{
    return kvp::streamItemTypeName(type).toStdString();
}

// The archive of a null stream reads over this empty one.
OvMemStream& emptyStream()
{
    static OvMemStream empty(false, nullptr, 0);
    return empty;
}

} // namespace

OvDbArchiveImpl::OvDbArchiveImpl(OvMemStream* stream) : m_stream(stream ? stream : &emptyStream()) {}

OvDbArchiveImpl::OvDbArchiveImpl(OvMemStream& stream) : m_stream(&stream) {}

bool OvDbArchiveImpl::AtEnd() const
{
    return m_stream->AtEnd();
}

std::size_t OvDbArchiveImpl::Offset() const
{
    return m_stream->Position();
}

StreamItemType OvDbArchiveImpl::PeekType() const
{
    const char* p = m_stream->Current(1);
    if (!p || m_stream->AtEnd())
        throw StreamReadError("stream read at offset " + std::to_string(Offset()) + ": found end of stream");
    const auto tag = static_cast<unsigned char>(*p);
    if (!knownTag(tag))
        throw StreamReadError("stream read at offset " + std::to_string(Offset()) + ": found unknown value tag "
                              + std::to_string(tag));
    return static_cast<StreamItemType>(tag);
}

// Returns the payload just past the tag. For a length prefix the payload is 4, so five bytes must
// be available.
const char* OvDbArchiveImpl::expect(StreamItemType type, std::size_t payload) const
{
    const char* p = m_stream->Current(1);
    const bool atEnd = !p || m_stream->AtEnd();
    const auto tag = atEnd ? 0 : static_cast<unsigned char>(*p);
    // Stays null for a wrong tag as well as for a payload cut short; the branches below tell the
    // two apart.
    const char* all = !atEnd && tag == static_cast<unsigned char>(type) ? m_stream->Current(1 + payload) : nullptr;
    if (all)
        return all + 1;
    // The message is built only on failure: reads are the hot path of every service load.
    std::string found;
    if (atEnd)
        found = "end of stream";
    else if (!knownTag(tag))
        found = "unknown value tag " + std::to_string(tag);
    else if (tag != static_cast<unsigned char>(type))
        found = typeName(static_cast<StreamItemType>(tag));
    else
        found = "a truncated value";
    throw StreamReadError("stream read at offset " + std::to_string(Offset()) + ": expected " + typeName(type)
                          + ", found " + found);
}

std::uint32_t OvDbArchiveImpl::lengthPrefix(StreamItemType type) const
{
    return u32(reinterpret_cast<const unsigned char*>(expect(type, 4)));
}

void OvDbArchiveImpl::badBool(unsigned char b) const
{
    throw StreamReadError("stream read at offset " + std::to_string(Offset()) + ": expected bool, found a bool byte of "
                          + std::to_string(b));
}

// A text's count is in UTF-16 units, a stream's in bytes: a text of 3 units has 6 payload bytes,
// and its reader skips 5 + 6 = 11.
const char* OvDbArchiveImpl::countedPayload(StreamItemType type, std::size_t& bytes) const
{
    const std::uint64_t count = lengthPrefix(type);
    // 64-bit arithmetic: a huge count cannot wrap around and pass the bounds check.
    const std::uint64_t size = type == StreamItemType::Text ? count * 2 : count;
    // lengthPrefix has already found the tag and the four count bytes, so subtracting 5 cannot
    // wrap below zero.
    if (size > m_stream->Remaining() - 5)
        throw StreamReadError("stream read at offset " + std::to_string(Offset()) + ": expected " + typeName(type)
                              + ", found a " + typeName(type) + " longer than the stream");
    bytes = static_cast<std::size_t>(size);
    return expect(type, 4 + bytes) + 4;
}

void OvDbArchiveImpl::copyUnits(QChar* out, const char* p, std::size_t bytes)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // The stored units are little-endian UTF-16, which is what QString holds here.
    std::memcpy(out, p, bytes);
#else
    for (std::size_t i = 0; i < bytes / 2; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(p + 2 * i);
        // Bytes 0x34 0x12 give the unit 0x1234.
        out[i] = QChar(static_cast<ushort>(b[0] | (b[1] << 8)));
    }
#endif
}

QString OvDbArchiveImpl::ReadText()
{
    std::size_t bytes = 0;
    const char* p = countedPayload(StreamItemType::Text, bytes);
    m_stream->Skip(5 + bytes);
    if (bytes == 0)
        return QStringLiteral(""); // static data: an empty text costs no allocation
    QString text(static_cast<int>(bytes / 2), Qt::Uninitialized);
    copyUnits(text.data(), p, bytes);
    return text;
}

// A failed check throws before into is touched, so the caller's text keeps its old value.
void OvDbArchiveImpl::ReadText(QString& into)
{
    std::size_t bytes = 0;
    const char* p = countedPayload(StreamItemType::Text, bytes);
    m_stream->Skip(5 + bytes);
    // resize keeps the buffer of an unshared text and detaches a shared one.
    into.resize(static_cast<int>(bytes / 2));
    if (bytes > 0)
        copyUnits(into.data(), p, bytes);
}

QByteArray OvDbArchiveImpl::ReadStream()
{
    std::size_t bytes = 0;
    const char* p = countedPayload(StreamItemType::Stream, bytes);
    m_stream->Skip(5 + bytes);
    return QByteArray(p, static_cast<int>(bytes));
}

void OvDbArchiveImpl::SkipValue(StreamItemType type)
{
    switch (type) {
    case StreamItemType::Int: ReadInt(); return;
    case StreamItemType::Int64:
    case StreamItemType::Real:
        next(type, 8);
        m_stream->Skip(9);
        return;
    case StreamItemType::Bool: ReadBool(); return;
    case StreamItemType::Text:
    case StreamItemType::Stream: {
        std::size_t bytes = 0;
        countedPayload(type, bytes);
        m_stream->Skip(5 + bytes);
        return;
    }
    }
    throw StreamReadError("stream read at offset " + std::to_string(Offset()) + ": no value type "
                          + std::to_string(static_cast<int>(type)) + " to skip");
}
