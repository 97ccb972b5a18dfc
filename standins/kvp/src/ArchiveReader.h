#pragma once

#include "ArchiveEntryInfo.h"
#include "ExtractionBudget.h"
#include "RegularFile.h"

#include <QString>

struct archive;

namespace kvp {

// Sequential reading of an archive file through libarchive. Only the two formats of a
// project file are read (zip alone, or zip and 7z): anything else libarchive knows (tar, cpio, mtree, a gzip
// stream, ...) is refused as not an archive of ours; an mtree text could even name
// files elsewhere on the machine.
class ArchiveReader {
public:
    enum class Formats { ZipOnly, ZipOrSevenZip };
    explicit ArchiveReader(Formats formats);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // False with error() for a missing, empty or unreadable file, anything but a regular
    // file (a named pipe is never opened), or another format.
    bool open(const QString& path);
    enum class Next { Entry, End, Failed };
    // Reads the next header; the data of the previous entry is skipped.
    Next next(ArchiveEntryInfo& info);
    // Writes the current entry's data to path (parent folders created), within the
    // budget's limits: the entry's own size, the archive's total, the disk's free space
    // and the expansion against the archive's size.
    // On any failure the partial file is removed and error() says why (naming the limit
    // when one was hit).
    bool writeData(const QString& path, ExtractionBudget& budget);
    const QString& error() const { return m_error; }
    // The size of the archive file opened last.
    qint64 archiveBytes() const { return m_archiveBytes; }

private:
    bool fail(const QString& why);

    Formats m_formats;
    RegularFile m_file;
    archive* m_archive = nullptr;
    qint64 m_archiveBytes = 0;
    qint64 m_declaredSize = -1; // of the current entry; -1 when its header declares none
    QString m_error;
};

} // namespace kvp
