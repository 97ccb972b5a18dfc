#pragma once

#include "ArchiveEntryInfo.h"

#include <QString>

struct archive;

namespace kvp {

// Sequential reading of an archive file through libarchive.
class ArchiveReader {
public:
    enum class Formats { ZipOnly, Any };
    explicit ArchiveReader(Formats formats);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // False with error() for a missing, empty or unreadable file or an unknown format.
    bool open(const QString& path);
    enum class Next { Entry, End, Failed };
    // Reads the next header; the data of the previous entry is skipped.
    Next next(ArchiveEntryInfo& info);
    // Writes the current entry's data to path (parent folders created). At most maxBytes
    // may be written for the entry and at most budget for the whole archive; budget is
    // reduced by what was written. On any failure the partial file is removed and error()
    // says why (naming the limit when one was hit).
    bool writeData(const QString& path, qint64 maxBytes, qint64& budget);
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& why);

    Formats m_formats;
    archive* m_archive = nullptr;
    QString m_error;
};

} // namespace kvp
