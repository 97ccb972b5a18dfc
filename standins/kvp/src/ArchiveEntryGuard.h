#pragma once

#include "ArchiveEntryInfo.h"

#include <QString>

namespace kvp {

// Decides whether an archive entry may be extracted below a destination folder.
class ArchiveEntryGuard {
public:
    // Empty when the entry is safe; otherwise why it is refused. Refused: every name the
    // project's entry-name rule refuses (ArchiveEntryName: names outside the destination,
    // names Windows cannot hold as written), and every link or special entry (links are
    // never created, so nothing can later be written through one).
    static QString refusal(const ArchiveEntryInfo& entry);
};

} // namespace kvp
