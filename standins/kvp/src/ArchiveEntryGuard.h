#pragma once

#include "ArchiveEntryInfo.h"
#include "ArchiveEntryNames.h"

#include <QString>

namespace kvp {

// Decides, entry by entry in extraction order, whether an archive's entries may be
// extracted below a destination folder. One guard serves one extraction of one archive.
class ArchiveEntryGuard {
public:
    // Empty when the entry is safe; otherwise why it is refused. Refused: every name the
    // project's entry-name rule refuses (ArchiveEntryName: names outside the destination,
    // names Windows cannot hold as written), a name that differs from an earlier entry's
    // only in letter case (ArchiveEntryNames), and every link or special entry (links are
    // never created, so nothing can later be written through one).
    QString refusal(const ArchiveEntryInfo& entry);

private:
    ArchiveEntryNames names_;
};

} // namespace kvp
