#pragma once

#include "ArchiveEntryInfo.h"

#include <QString>

namespace kvp {

// Decides whether an archive entry may be extracted below a destination folder.
class ArchiveEntryGuard {
public:
    // Empty when the entry is safe; otherwise why it is refused. Refused: empty names, names
    // with a NUL, absolute names ("/x", "\x", "\\server\x"), drive letters ("C:x"), any ".."
    // part (either separator), and every link or special entry (links are never created, so
    // nothing can later be written through one).
    static QString refusal(const ArchiveEntryInfo& entry);
    // True when name, read relative to the destination, stays inside it.
    static bool staysInside(const QString& name);
};

} // namespace kvp
