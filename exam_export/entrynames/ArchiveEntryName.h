#ifndef QTX_ARCHIVE_ENTRY_NAME_H
#define QTX_ARCHIVE_ENTRY_NAME_H

#include <QString>

// The one rule for the name of an archive entry, for every extraction of a project: the
// name is appended to the destination folder as it stands and the file is removed again
// later, so only a plain relative path that stays inside the folder may take part, made
// of names a Windows file system holds as written. Windows drops a trailing space or dot
// when it creates a file and again when it removes one, and takes "CON" or "NUL" for a
// device: such a name would land elsewhere than it says, or stay behind, there but not
// elsewhere. It is refused on every platform, so that a project opens alike everywhere.
class ArchiveEntryName {
public:
    // Empty when name may be extracted; otherwise why not. Refused: empty names, names
    // with a NUL, absolute names ("/x", "\x", "\\server\x"), drive letters ("C:x"), any
    // ".." part (either separator), and parts that end in a space or a dot (other than
    // "."), hold a character Windows refuses in names (< > : " | ? * and control
    // characters) or are a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
    // without an extension).
    static QString refusal(const QString& name);
};

#endif
