#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace kdbtool {

// Writes a zip or 7z archive (by the output's suffix, ".zip" or ".7z", any letter case) with
// the given entries in order. The archive appears under its name only when complete; on any
// failure no output file is left (an existing one is kept unchanged).
class ArchiveWriter {
public:
    enum class Format { Zip, SevenZip };
    // False for another suffix.
    static bool formatOf(const QString& output, Format& format);
    // One entry: its "/"-separated name, and its content read from sourceFile when that
    // is not empty (in chunks, never whole), otherwise given as content.
    struct Entry {
        QString name;
        QString sourceFile;
        QByteArray content;
    };
    static bool write(const QString& output, const std::vector<Entry>& entries, QString& error);
};

} // namespace kdbtool
