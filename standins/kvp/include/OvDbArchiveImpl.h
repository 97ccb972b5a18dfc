#pragma once

#include "OvMemStream.h"
#include "StreamItemType.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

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

    std::int32_t ReadInt();
    std::int64_t ReadInt64();
    double ReadReal();
    bool ReadBool();
    QString ReadText();
    // The bytes of the embedded stream (themselves an encoded value sequence).
    QByteArray ReadStream();

    // Byte offset of the next value, for messages.
    std::size_t Offset() const;

private:
    // Checks the tag of the next value and that payload bytes follow it; returns the payload
    // start without advancing.
    const char* expect(kvp::StreamItemType type, std::size_t payload) const;
    std::uint32_t lengthPrefix(kvp::StreamItemType type) const;

    OvMemStream* m_stream;
};
