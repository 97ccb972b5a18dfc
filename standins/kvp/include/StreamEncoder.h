#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Builds the bytes of a stream value by value, in the encoding OvDbArchiveImpl reads.
// Used by kdb-tool and by tests that need stream fields.
class StreamEncoder {
public:
    StreamEncoder& writeInt(std::int32_t value);
    StreamEncoder& writeInt64(std::int64_t value);
    StreamEncoder& writeReal(double value);
    StreamEncoder& writeBool(bool value);
    StreamEncoder& writeText(const QString& value);
    // Embeds already encoded stream bytes as one value.
    StreamEncoder& writeStream(const QByteArray& encoded);

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
