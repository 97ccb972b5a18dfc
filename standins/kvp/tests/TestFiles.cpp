/*
 * Writes and reads the files tests work on: archives through libarchive, plain bytes through
 * QFile, and repeatable noise. In writeArchive() one flag, ok, carries the first failure past the
 * remaining items to the close and the cleanup, which run in either case. The other functions
 * depend neither on it nor on each other.
 */
#include "TestFiles.h"

#include "Utf8LocaleScope.h"

#include <QFile>
#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>

namespace testfiles {

bool writeArchive(const QString& path, const QString& format, const std::vector<ArchiveItem>& items)
{
    const kvp::Utf8LocaleScope utf8;
    archive* a = archive_write_new();
    // Formats other than "tar" and "zip" are written as 7z.
    if (format == QLatin1String("tar")) {
        archive_write_set_format_pax_restricted(a);
    } else if (format == QLatin1String("zip")) {
        archive_write_set_format_zip(a);
#ifdef _WIN32
        // Names as UTF-8: the ANSI code page cannot hold every name, and libarchive
        // then writes none.
        archive_write_set_options(a, "zip:hdrcharset=UTF-8");
#endif
    } else
        archive_write_set_format_7zip(a);
#ifdef _WIN32
    bool ok = archive_write_open_filename_w(a, reinterpret_cast<const wchar_t*>(path.utf16())) == ARCHIVE_OK;
#else
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
#endif
    for (const ArchiveItem& item : items) {
        if (!ok)
            break;
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, item.name.toUtf8().constData());
        switch (item.kind) {
        case ArchiveItem::Kind::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            // Must be set before the header is written; libarchive takes data only up to the size
            // declared here.
            archive_entry_set_size(e, item.data.size());
            break;
        case ArchiveItem::Kind::Directory:
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
            break;
        case ArchiveItem::Kind::SymbolicLink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_perm(e, 0777);
            archive_entry_set_symlink_utf8(e, item.data.constData());
            break;
        }
        // A warning counts as failure too, since just ARCHIVE_OK passes.
        ok = archive_write_header(a, e) == ARCHIVE_OK;
        if (ok && item.kind == ArchiveItem::Kind::File && !item.data.isEmpty())
            ok = archive_write_data(a, item.data.constData(), item.data.size()) == item.data.size();
        archive_entry_free(e);
    }
    // Closing comes first in the expression so that it runs after a failure as well; it finishes
    // the archive and can itself fail.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray incompressible(int n)
{
    QByteArray bytes(n, '\0');
    QRandomGenerator random(20261221);
    // bounded(256) excludes 256, so the values run from 0 to 255.
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace testfiles
