#pragma once

#include <QString>

namespace kvp {

// The SQLite file layer every connection of ours reads through. A database we open is our
// own extracted copy, read-only, and nobody writes it while it is open, so
// - nothing is locked: SQLite's lock-free layer of the platform ("unix-none",
//   "win32-none") lies below, and connections of one file never wait for each other;
// - on Windows, pages are read with a plain seek and read on the file's own handle: the
//   platform layer reads every page through an OVERLAPPED request, which Wine answers
//   with one round trip to its server per page;
// - a file that an extraction is still writing (ArrivalSession) is read as it arrives: a
//   read waits for the bytes it asks for, and the file's size is the one its archive
//   declares until it is complete.
// Everything else is the platform layer's own.
class ReadOnlyVfs {
public:
    // The layer's name for sqlite3_open_v2, registered with SQLite on the first call; null
    // (SQLite's default layer, with its locks) where SQLite has no lock-free layer.
    static const char* name();
    // The full path SQLite's platform layer makes of path, which it opens files by.
    static QString fullPathOf(const QString& path);
};

} // namespace kvp
