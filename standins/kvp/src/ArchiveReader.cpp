#include "ArchiveReader.h"

#include "Arrivals.h"

#include "Utf8LocaleScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace kvp {

ArchiveReader::ArchiveReader(Formats formats) : m_formats(formats) {}

ArchiveReader::~ArchiveReader()
{
    if (m_archive)
        archive_read_free(m_archive);
    m_file.close();
}

bool ArchiveReader::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool ArchiveReader::open(const QString& path)
{
    const Utf8LocaleScope utf8;
    if (m_archive) {
        archive_read_free(m_archive);
        m_archive = nullptr;
    }
    m_file.close();
    if (!m_file.open(path))
        return fail(QStringLiteral("no such archive file: ") + path);
    // libarchive reads an empty file as an empty archive; for us it is a broken one.
    if (m_file.size() == 0)
        return fail(QStringLiteral("empty archive file: ") + path);
    m_archiveBytes = m_file.size();
    m_archive = archive_read_new();
    // No filters either: a 7z archive compresses inside, and a zip has its own methods.
    archive_read_support_format_zip(m_archive);
    // A zip that does not start with its signature (one with a prefix) still is one.
    if (m_formats == Formats::ZipOrSevenZip)
        archive_read_support_format_7zip(m_archive);
#ifdef _WIN32
    m_file.close();
    const int rc = archive_read_open_filename_w(m_archive, reinterpret_cast<const wchar_t*>(path.utf16()), 65536);
#else
    // The descriptor already checked to be a regular file, not the name once more.
    const int rc = archive_read_open_fd(m_archive, m_file.descriptor(), 65536);
#endif
    if (rc != ARCHIVE_OK)
        return fail(QStringLiteral("cannot read archive ") + path + QStringLiteral(": ")
                    + QString::fromLocal8Bit(archive_error_string(m_archive)));
    return true;
}

namespace {

// On Windows the wide form is what libarchive holds natively (its UTF-8 form may be
// missing); elsewhere it is not asked for.
#ifdef _WIN32
#define KVP_ENTRY_WIDE(call) call
#else
#define KVP_ENTRY_WIDE(call) nullptr
#endif

QString entryText(const wchar_t* wide, const char* utf8, const char* raw)
{
    if (wide)
        return QString::fromWCharArray(wide);
    if (utf8)
        return QString::fromUtf8(utf8);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

} // namespace

ArchiveReader::Next ArchiveReader::next(ArchiveEntryInfo& info)
{
    const Utf8LocaleScope utf8;
    if (!m_archive) {
        fail(QStringLiteral("archive not open"));
        return Next::Failed;
    }
    archive_entry* entry = nullptr;
    const int rc = archive_read_next_header(m_archive, &entry);
    if (rc == ARCHIVE_EOF)
        return Next::End;
    if (rc < ARCHIVE_WARN || !entry) {
        fail(QStringLiteral("corrupt archive: ") + QString::fromLocal8Bit(archive_error_string(m_archive)));
        return Next::Failed;
    }
    info = ArchiveEntryInfo();
    info.name = entryText(KVP_ENTRY_WIDE(archive_entry_pathname_w(entry)), archive_entry_pathname_utf8(entry),
                          archive_entry_pathname(entry));
    info.declaredSize = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
    m_declaredSize = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
    if (archive_entry_hardlink(entry)) {
        info.kind = ArchiveEntryInfo::Kind::HardLink;
        info.linkTarget = entryText(KVP_ENTRY_WIDE(archive_entry_hardlink_w(entry)), archive_entry_hardlink_utf8(entry),
                                    archive_entry_hardlink(entry));
    } else {
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG: info.kind = ArchiveEntryInfo::Kind::File; break;
        case AE_IFDIR: info.kind = ArchiveEntryInfo::Kind::Directory; break;
        case AE_IFLNK:
            info.kind = ArchiveEntryInfo::Kind::SymbolicLink;
            info.linkTarget = entryText(KVP_ENTRY_WIDE(archive_entry_symlink_w(entry)),
                                        archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
            break;
        case 0: info.kind = ArchiveEntryInfo::Kind::File; break; // no type recorded: plain data
        default: info.kind = ArchiveEntryInfo::Kind::Other; break;
        }
    }
    return Next::Entry;
}

bool ArchiveReader::writeData(const QString& path, ExtractionBudget& budget)
{
    const Utf8LocaleScope utf8;
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(QStringLiteral("cannot create folder ") + target.absolutePath());
    QFile out(path);
    // Large chunks straight to the file: QFile's own buffer would only copy them once more.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + out.errorString());
    // Readers of this process may read the file while it arrives (ArrivalSession).
    const std::shared_ptr<Arrival> arrival = Arrivals::begin(path, m_declaredSize);
    auto abandon = [&](const QString& why) {
        if (arrival)
            Arrivals::end(*arrival, false);
        out.close();
        out.remove();
        return fail(why);
    };
    qint64 written = 0;
    constexpr std::size_t kChunk = 1 << 20;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const la_ssize_t n = archive_read_data(m_archive, buffer.get(), kChunk);
        if (n == 0)
            break;
        if (n < 0)
            return abandon(QStringLiteral("cannot extract ") + path + QStringLiteral(": ")
                           + QString::fromLocal8Bit(archive_error_string(m_archive)));
        if (written + n > budget.limits().maxEntryBytes)
            return abandon(budget.entryTooLarge(path));
        const QString refusal = budget.take(n, path);
        if (!refusal.isEmpty())
            return abandon(refusal);
        if (out.write(buffer.get(), n) != n)
            return abandon(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + out.errorString());
        written += n;
        if (arrival)
            Arrivals::advance(*arrival, written);
    }
    if (!out.flush())
        return abandon(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + out.errorString());
    if (arrival)
        Arrivals::end(*arrival, true);
    return true;
}

} // namespace kvp
