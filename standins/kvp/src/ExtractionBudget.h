#pragma once

#include "ArchiveLimits.h"

#include <QString>

namespace kvp {

// What one archive's extraction may still write: the fixed total of ArchiveLimits, no more
// than leaves keepFreeBytes free on the destination's disk (asked once, at the start), and,
// past expansionCheckedFrom, no more than maxExpansionRatio times the archive's own size
// (no entry can have been compressed into less than the whole archive, so an entry caught
// by this expands at least as much as a database never does).
class ExtractionBudget {
public:
    ExtractionBudget(const ArchiveLimits& limits, const QString& destination, qint64 archiveBytes);

    const ArchiveLimits& limits() const { return m_limits; }
    // Empty when entries declaring this many bytes together may be written; otherwise why not.
    QString refusalOfDeclared(qint64 declaredBytes, const QString& what) const;
    // The same for one entry, which is also held to maxEntryBytes.
    QString refusalOfEntry(qint64 declaredBytes, const QString& path) const;
    // Why an entry of more than maxEntryBytes is refused.
    QString entryTooLarge(const QString& path) const;
    // Empty when n more bytes may be written now (and counts them); otherwise why not.
    QString take(qint64 n, const QString& path);

private:
    QString exceeded(const QString& path) const;

    ArchiveLimits m_limits;
    qint64 m_archiveBytes;
    qint64 m_written = 0;
    qint64 m_diskRoom = -1; // bytes the disk can take, or -1 when it cannot be told
};

} // namespace kvp
