#pragma once

#include <QtGlobal>

namespace kvp {

// Bounds on what one extraction may write, so that a crafted archive (a "zip bomb") cannot
// fill the disk. Sizes count the bytes actually written, not what the archive declares.
// Exceeding one makes the extraction fail with an error naming the limit.
struct ArchiveLimits {
    qint64 maxEntryBytes = qint64(2) * 1024 * 1024 * 1024;  // one entry
    qint64 maxTotalBytes = qint64(8) * 1024 * 1024 * 1024;  // one archive, all entries
    int maxEntries = 100000;                                 // entries in one archive

    // Limits used by every extraction from now on (process-wide; tests lower them).
    static ArchiveLimits current();
    static void setCurrent(const ArchiveLimits& limits);
};

} // namespace kvp
