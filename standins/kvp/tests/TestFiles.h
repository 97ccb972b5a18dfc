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

// Writes an archive in format "zip", "7z" or "tar" with the items in order, names stored unchanged.
// Returns false when libarchive refuses.
bool writeArchive(const QString& path, const QString& format, const std::vector<ArchiveItem>& items);

bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);
// n bytes that no compressor shrinks (a fixed seed: the same bytes every run).
QByteArray incompressible(int n);

} // namespace testfiles

#include <ostream>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

#include <cctype>
#include <string>

namespace testfiles {

// A GoogleTest case name made from a case's title ("last page cut off" -> "last_page_cut_off").
inline std::string caseName(const std::string& title)
{
    std::string name;
    for (char c : title)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace testfiles
