#ifndef QTX_ARCHIVE_ENTRY_NAMES_H
#define QTX_ARCHIVE_ENTRY_NAMES_H

#include <QHash>
#include <QString>

// The entry names of one archive, taken in extraction order. Windows ignores letter case
// in names: "projectdata.kdb" after "ProjectData.KDB" overwrites it there and is a file
// of its own elsewhere, so which file is read would depend on the platform. Such a name is
// refused, and so is a folder on the way that meets an earlier one in another spelling.
class ArchiveEntryNames {
public:
    // Empty when name may be extracted (ArchiveEntryName's rule) and meets no earlier name
    // that differs from it only in letter case; otherwise why not. The same name again is
    // accepted. A name accepted is remembered for the names after it.
    QString admit(const QString& name);

private:
    // Every accepted path and every folder on its way, letter case folded, to its
    // spelling; "." parts and repeated separators left out.
    QHash<QString, QString> spellings_;
};

#endif
