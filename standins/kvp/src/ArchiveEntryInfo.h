#pragma once

#include <QString>

namespace kvp {

// What an archive header says about one entry.
struct ArchiveEntryInfo {
    enum class Kind { File, Directory, SymbolicLink, HardLink, Other };
    QString name; // as stored, "/"-separated
    Kind kind = Kind::File;
    qint64 declaredSize = 0;
    QString linkTarget; // for links
};

} // namespace kvp
