#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Small helpers that write the files the tests read.
namespace testfiles {

struct ArchiveItem {
    enum class Kind { File, Directory, SymbolicLink };
    QString name;
    QByteArray data; // file content, or the link target
    Kind kind = Kind::File;
};

// Writes an archive in format "zip" or "7z" with the items in order, names stored unchanged.
// Returns false when libarchive refuses.
bool writeArchive(const QString& path, const QString& format, const std::vector<ArchiveItem>& items);

bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

} // namespace testfiles

#include <ostream>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
