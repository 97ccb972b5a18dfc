/*
 * Unpacks a zip or 7z archive into a folder and hands back the paths of the files written. Each
 * entry passes the count limit and the guard, and a file also the budget's check of its declared
 * size, before its data is written. The first failure ends the run and leaves its reason for
 * LastError(); files extracted earlier stay on disk and in the caller's list.
 */
#include "C7zManager.h"

#include "ArchiveEntryGuard.h"
#include "ArchiveLimits.h"
#include "ArchiveReader.h"
#include "ExtractionBudget.h"

#include <QDir>

namespace {

// One text for the whole process, cleared when an extraction starts, so it tells about the latest
// run only.
QString& lastError()
{
    static QString text;
    return text;
}

// The array comes from new[], so whoever holds the list of files must release each path with
// delete[].
wchar_t* newWideText(const QString& text)
{
    // A UTF-16 text never needs more wide characters than code units, also where wchar_t
    // holds UTF-32.
    auto* wide = new wchar_t[static_cast<std::size_t>(text.size()) + 1];
    const int n = text.toWCharArray(wide);
    // toWCharArray() writes no terminator; the extra element allocated above is for this one.
    wide[n] = L'\0';
    return wide;
}

bool failWith(const QString& why)
{
    lastError() = why;
    return false;
}

} // namespace

bool C7zManager::ExtractFiles7z(const QString& archive, const QString& folder, void*, std::vector<wchar_t*>& files)
{
    lastError().clear();
    if (folder.isEmpty())
        return failWith(QStringLiteral("no destination folder"));
    if (!QDir().mkpath(folder))
        return failWith(QStringLiteral("cannot create folder ") + folder);
    QString prefix = folder;
    if (!prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');

    kvp::ArchiveReader reader(kvp::ArchiveReader::Formats::ZipOrSevenZip);
    if (!reader.open(archive))
        return failWith(reader.error());
    const kvp::ArchiveLimits limits = kvp::ArchiveLimits::current();
    kvp::ExtractionBudget budget(limits, folder, reader.archiveBytes());
    kvp::ArchiveEntryGuard guard;
    int count = 0;
    for (;;) {
        kvp::ArchiveEntryInfo entry;
        const kvp::ArchiveReader::Next next = reader.next(entry);
        if (next == kvp::ArchiveReader::Next::End)
            return true;
        if (next == kvp::ArchiveReader::Next::Failed)
            return failWith(reader.error());
        // Folders count too. With a limit of 1000, the 1001st header ends the run before that
        // entry is unpacked.
        if (++count > limits.maxEntries)
            return failWith(QStringLiteral("archive holds more than the limit of ") + QString::number(limits.maxEntries)
                            + QStringLiteral(" entries: ") + archive);
        const QString refusal = guard.refusal(entry);
        if (!refusal.isEmpty())
            return failWith(refusal);
        const QString path = prefix + entry.name;
        if (entry.kind == kvp::ArchiveEntryInfo::Kind::Directory) {
            if (!QDir().mkpath(path))
                return failWith(QStringLiteral("cannot create folder ") + path);
            continue;
        }
        // What the header declares is refused before a byte of it is written.
        const QString declared = budget.refusalOfEntry(entry.declaredSize, path);
        if (!declared.isEmpty())
            return failWith(declared);
        if (!reader.writeData(path, budget))
            return failWith(reader.error());
        // Reached only when the file is fully written; folders are never listed.
        files.push_back(newWideText(path));
    }
}

QString C7zManager::LastError()
{
    return lastError();
}
