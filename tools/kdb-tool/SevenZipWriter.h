#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <vector>

namespace kdbtool {

// Writes a 7z archive whose entries keep exactly the order they are added in, empty files
// among them (the general-purpose writer stores empty files after all others). The content
// of all files is streamed from its sources in chunks through one LZMA2 encoder (stored as
// it is, the Copy method, in builds without liblzma); the header with the names, sizes and
// checksums follows the data.
class SevenZipWriter {
public:
    // out must be open for writing, empty and seekable.
    explicit SevenZipWriter(QFileDevice& out);
    ~SevenZipWriter();
    SevenZipWriter(const SevenZipWriter&) = delete;
    SevenZipWriter& operator=(const SevenZipWriter&) = delete;

    // Appends one file: name is its "/"-separated path; the content comes from sourceFile
    // when that is not empty, otherwise from content.
    bool add(const QString& name, const QString& sourceFile, const QByteArray& content);
    // Writes the header and the start header; false when writing failed.
    bool finish();
    const QString& error() const { return error_; }

private:
    struct File {
        QString name;
        quint64 size;
        quint32 crc;
    };
    bool write(const char* data, qint64 size);
    // Content through the encoder; finishing flushes what it still holds.
    bool compress(const char* data, qint64 size, bool finishing = false);
    bool fail(const QString& why);

    QFileDevice& out_;
    std::vector<File> files_;
    quint64 unpacked_ = 0;
    quint64 packed_ = 0;
    struct Encoder;
    Encoder* encoder_;
    QByteArray properties_;
    QString error_;
};

} // namespace kdbtool
