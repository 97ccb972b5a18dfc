#ifndef EXAM_TESTS_ARCHIVE_WRITER_H
#define EXAM_TESTS_ARCHIVE_WRITER_H

#include <QByteArray>
#include <QMap>
#include <QString>

struct archive;

// Writes zip or 7z archives entry by entry, with any entry name at all, so that
// tests can hand the library archives that no honest tool would write.
class ArchiveWriter {
public:
    enum class Format { Zip, SevenZip };
    // Fastest: the quickest compression the format offers (for huge entries).
    enum class Packing { Usual, Fastest };

    ArchiveWriter(const QString& path, Format format, Packing packing = Packing::Usual);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    void addFile(const QString& name, const QByteArray& content, int mode = 0644);
    void addDirectory(const QString& name);
    void addSymlink(const QString& name, const QString& target);
    // A file of `size` zero bytes, written in pieces: the content of an archive
    // bomb without holding it in memory.
    void addZeros(const QString& name, qint64 size);
    void close();

    static Format formatFor(const QString& path);

private:
    archive* a_ = nullptr;
};

// Every regular file of an archive by entry name (for taking a built database out
// of a project that kdb-tool wrote).
QMap<QString, QByteArray> readArchiveFiles(const QString& path);

#endif
