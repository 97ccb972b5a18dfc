/*
 * Writes zip and 7z archives through libarchive, and reads the regular files of an archive back
 * into memory. The constructor picks format and options and opens the output; each add call then
 * writes one entry header and, for files, its bytes, in call order, until close ends the archive.
 * The writing side shares the one handle a_, and check turns a failed libarchive call there into
 * std::runtime_error. Reading has a handle of its own and answers an archive it cannot open with
 * an empty map.
 */
#include "ArchiveWriter.h"

#include <archive.h>
#include <archive_entry.h>
#include <stdexcept>
#include <string>

namespace {
void check(archive* a, int rc, const char* what)
{
    // Libarchive's codes fall with severity: ARCHIVE_OK is 0 and warnings are negative, so only
    // codes below ARCHIVE_WARN (failed, fatal) throw. The error text may be null, hence the "?".
    if (rc < ARCHIVE_WARN)
        throw std::runtime_error(std::string(what) + ": " + (archive_error_string(a) ? archive_error_string(a) : "?"));
}
} // namespace

ArchiveWriter::Format ArchiveWriter::formatFor(const QString& path)
{
    // Only the suffix counts: "A.7Z" gives SevenZip, any other name gives Zip.
    return path.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive) ? Format::SevenZip : Format::Zip;
}

ArchiveWriter::ArchiveWriter(const QString& path, Format format, Packing packing)
{
    a_ = archive_write_new();
    // Format first, then options, then open: options are addressed to the format's module, and
    // opening starts the output.
    check(a_, format == Format::Zip ? archive_write_set_format_zip(a_) : archive_write_set_format_7zip(a_), "format");
#ifdef _WIN32
    // Names as UTF-8: the ANSI code page cannot hold every name, and libarchive then
    // writes none.
    if (format == Format::Zip)
        check(a_, archive_write_set_options(a_, "zip:hdrcharset=UTF-8"), "options");
#endif
    // The fastest deflate still shrinks long runs of zeros a thousandfold, and the
    // tests' bombs are written much faster with it. 7z archives keep LZMA, as
    // projects are packed, unless speed is asked for.
    if (format == Format::Zip)
        check(a_, archive_write_set_options(a_, "zip:compression-level=1"), "options");
    else if (packing == Packing::Fastest)
        check(a_, archive_write_set_options(a_, "7zip:compression=deflate,7zip:compression-level=1"), "options");
#ifdef _WIN32
    check(a_, archive_write_open_filename_w(a_, reinterpret_cast<const wchar_t*>(path.utf16())), "open");
#else
    check(a_, archive_write_open_filename(a_, path.toLocal8Bit().constData()), "open");
#endif
}

ArchiveWriter::~ArchiveWriter()
{
    // After close() a_ is null and nothing is left to do. Otherwise the archive is ended here with
    // the result codes dropped, since a destructor must not throw.
    if (a_) {
        archive_write_close(a_);
        archive_write_free(a_);
    }
}

void ArchiveWriter::addFile(const QString& name, const QByteArray& content, int mode)
{
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, mode);
    // The size goes into the header, so it has to be set before the header is written.
    archive_entry_set_size(e, content.size());
    check(a_, archive_write_header(a_, e), "header");
    // An empty file is its header alone. archive_write_data returns a byte count or a negative
    // code; passing ARCHIVE_FATAL makes check throw for any negative one.
    if (!content.isEmpty() && archive_write_data(a_, content.constData(), static_cast<size_t>(content.size())) < 0)
        check(a_, ARCHIVE_FATAL, "data");
    archive_entry_free(e);
}

void ArchiveWriter::addDirectory(const QString& name)
{
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFDIR);
    archive_entry_set_perm(e, 0755);
    check(a_, archive_write_header(a_, e), "header");
    archive_entry_free(e);
}

void ArchiveWriter::addSymlink(const QString& name, const QString& target)
{
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFLNK);
    archive_entry_set_perm(e, 0777);
    // The target is stored as given and need not exist.
    archive_entry_set_symlink(e, target.toUtf8().constData());
    check(a_, archive_write_header(a_, e), "header");
    archive_entry_free(e);
}

void ArchiveWriter::addZeros(const QString& name, qint64 size)
{
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, size);
    check(a_, archive_write_header(a_, e), "header");
    const QByteArray chunk(1 << 20, '\0');
    // One 1 MiB chunk is reused: a size of 2621440 takes writes of 1048576, 1048576 and 524288
    // bytes, and size 0 takes none.
    for (qint64 left = size; left > 0;) {
        const qint64 n = qMin<qint64>(left, chunk.size());
        if (archive_write_data(a_, chunk.constData(), static_cast<size_t>(n)) < 0)
            check(a_, ARCHIVE_FATAL, "data");
        left -= n;
    }
    archive_entry_free(e);
}

void ArchiveWriter::close()
{
    // Call once, after the last entry. If this throws, a_ is still set and the destructor frees
    // it.
    check(a_, archive_write_close(a_), "close");
    archive_write_free(a_);
    a_ = nullptr;
}

QMap<QString, QByteArray> readArchiveFiles(const QString& path)
{
    QMap<QString, QByteArray> files;
    archive* a = archive_read_new();
    archive_read_support_format_all(a);
    archive_read_support_filter_all(a);
    if (archive_read_open_filename(a, path.toLocal8Bit().constData(), 1 << 16) != ARCHIVE_OK) {
        archive_read_free(a);
        return files;
    }
    // Owned by the reader, so it is not freed here.
    archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
        if (archive_entry_filetype(e) != AE_IFREG)
            continue;
        QByteArray data;
        char buf[1 << 16];
        la_ssize_t n;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0)
            data.append(buf, static_cast<int>(n));
        // A name that occurs twice keeps its last content.
        files.insert(QString::fromUtf8(archive_entry_pathname(e)), data);
    }
    archive_read_free(a);
    return files;
}
