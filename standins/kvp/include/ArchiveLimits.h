#pragma once

#include <QtGlobal>

namespace kvp {

// Bounds on what one extraction may write, so that a crafted archive (a "zip bomb") cannot
// fill the disk. Sizes count the bytes actually written, and what the archive declares is
// checked before anything is written. Exceeding one makes the extraction fail with an error
// naming the limit.
struct ArchiveLimits {
    qint64 maxEntryBytes = qint64(2) * 1024 * 1024 * 1024; // one entry
    qint64 maxTotalBytes = qint64(4) * 1024 * 1024 * 1024; // one archive, all entries
    // What one archive's entries must leave free on the destination's disk, whatever the
    // fixed total allows.
    qint64 keepFreeBytes = qint64(256) * 1024 * 1024;
    // A database compresses a few times, rarely a few dozen: an archive that has written more
    // than expansionCheckedFrom bytes and more than maxExpansionRatio times its own size is a
    // bomb (an honest 7z of databases rarely passes 20).
    int maxExpansionRatio = 200;
    qint64 expansionCheckedFrom = qint64(64) * 1024 * 1024;
    int maxEntries = 100000; // entries in one archive

    // Limits used by every extraction from now on (process-wide; tests lower them).
    static ArchiveLimits current();
    static void setCurrent(const ArchiveLimits& limits);
};

} // namespace kvp
