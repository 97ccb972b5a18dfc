/*
 * Writes a list of entries into a .zip or .7z file, chosen by the output's ending. write() opens a
 * QSaveFile and hands it to writeZip(), which uses libarchive, or to writeSevenZip(), which uses
 * SevenZipWriter. An entry's data comes from its source file if it names one, otherwise from the
 * content held in memory. The target is replaced only at the final commit, so a failed run leaves
 * an existing archive as it was.
 */
#include "ArchiveWriter.h"

#include "SevenZipWriter.h"
#include "Utf8LocaleScope.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

namespace kdbtool {

// Case does not matter, so "A.ZIP" is a zip. When the answer is false, format is left unset.
bool ArchiveWriter::formatOf(const QString& output, Format& format)
{
    if (output.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        format = Format::Zip;
        return true;
    }
    if (output.endsWith(QLatin1String(".7z"), Qt::CaseInsensitive)) {
        format = Format::SevenZip;
        return true;
    }
    return false;
}

namespace {

la_ssize_t writeToSaveFile(archive*, void* file, const void* buffer, size_t length)
{
    auto* out = static_cast<QSaveFile*>(file);
    const qint64 n = out->write(static_cast<const char*>(buffer), static_cast<qint64>(length));
    // A short write is reported as -1, which makes libarchive fail the archive instead of going
    // on.
    return n == static_cast<qint64>(length) ? static_cast<la_ssize_t>(n) : -1;
}

// Files are read 1 MiB at a time, so memory use does not grow with their size.
constexpr qint64 kChunk = qint64(1) << 20;

// One entry's content into the zip being written, chunk by chunk from its file.
bool writeZipData(archive* a, const ArchiveWriter::Entry& entry, QString& error)
{
    // Empty content succeeds without any write.
    if (entry.sourceFile.isEmpty())
        return entry.content.isEmpty()
               || archive_write_data(a, entry.content.constData(), static_cast<size_t>(entry.content.size()))
                      == entry.content.size();
    QFile in(entry.sourceFile);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + entry.sourceFile + QStringLiteral(": ") + in.errorString();
        return false;
    }
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        // An empty chunk means either the end of the file or a failed read, and only error() tells
        // them apart.
        if (chunk.isEmpty())
            return in.error() == QFileDevice::NoError;
        if (archive_write_data(a, chunk.constData(), static_cast<size_t>(chunk.size())) != chunk.size())
            return false;
    }
}

bool writeZip(QSaveFile& file, const std::vector<ArchiveWriter::Entry>& entries, QString& error)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // Output through callbacks: a single block size keeps libarchive from padding.
    archive_write_set_bytes_in_last_block(a, 1);
    bool ok = archive_write_open2(a, &file, nullptr, writeToSaveFile, nullptr, nullptr) == ARCHIVE_OK;
    for (const ArchiveWriter::Entry& entry : entries) {
        if (!ok)
            break;
        // The size goes into the header ahead of the data, so it is found before anything is read.
        const qint64 size = entry.sourceFile.isEmpty() ? entry.content.size() : QFileInfo(entry.sourceFile).size();
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, entry.name.toUtf8().constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, size);
        // Fixed permissions and a fixed time keep the source file's own attributes out of the
        // archive.
        archive_entry_set_mtime(e, 0, 0);
        ok = archive_write_header(a, e) == ARCHIVE_OK && writeZipData(a, entry, error);
        archive_entry_free(e);
    }
    // Closing writes the zip's directory, so its failure counts as much as one in an entry.
    if (ok)
        ok = archive_write_close(a) == ARCHIVE_OK;
    // A reason already set by writeZipData is kept. libarchive's text belongs to the archive, so
    // it is copied before the free below.
    if (!ok && error.isEmpty())
        error = QString::fromLocal8Bit(archive_error_string(a) ? archive_error_string(a) : "write failed");
    archive_write_free(a);
    return ok;
}

bool writeSevenZip(QSaveFile& file, const std::vector<ArchiveWriter::Entry>& entries, QString& error)
{
    SevenZipWriter writer(file);
    // A failed add only ends the loop; the outcome is taken from finish().
    for (const ArchiveWriter::Entry& entry : entries)
        if (!writer.add(entry.name, entry.sourceFile, entry.content))
            break;
    if (writer.finish())
        return true;
    error = writer.error();
    return false;
}

} // namespace

bool ArchiveWriter::write(const QString& output, const std::vector<Entry>& entries, QString& error)
{
    Format format;
    if (!formatOf(output, format)) {
        error = QStringLiteral("the output must end in .zip or .7z: ") + output;
        return false;
    }
    // Stays in force until the function returns, so it covers both writers.
    const kvp::Utf8LocaleScope utf8;
    // QSaveFile writes to a temporary file beside the target and renames it at commit().
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write ") + output + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QString why;
    const bool ok = format == Format::Zip ? writeZip(file, entries, why) : writeSevenZip(file, entries, why);
    if (!ok) {
        error = QStringLiteral("cannot write the archive ") + output + QStringLiteral(": ") + why;
        // Drops the temporary file, so the target is not touched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("cannot write ") + output + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace kdbtool
