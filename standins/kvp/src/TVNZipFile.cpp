/*
 * Indexes a zip archive's entries on opening and extracts them later by index. Initialize must
 * come before Open, and Open before entries are asked for. Calls on the archive object throw
 * TVNException as a pointer that the catcher deletes, while extractEntry throws by value, so
 * callers need a different catch for each. The entry index, the guard, the budget and the reading
 * cursor all belong to one Open and are replaced together by the next.
 */
#include "TVNZipFile.h"

#include "ArchiveEntryGuard.h"
#include "ArchiveLimits.h"
#include "TVNException.h"
#include "TVNZipEntry.h"

#include <QDir>
#include <QFileInfo>

namespace kvp {

TVNZipFile::TVNZipFile(const QString& name) : m_name(name) {}

TVNZipFile::~TVNZipFile() = default;

void TVNZipFile::Initialize()
{
    m_initialized = true;
}

void TVNZipFile::Open(const QString& path)
{
    if (!m_initialized)
        throw new TVNException(QStringLiteral("zip object used before Initialize"));
    // Marked closed until the whole index has been read: if anything below throws, counting and
    // fetching entries are refused instead of showing half an index.
    m_open = false;
    m_entries.clear();
    m_cursor.reset();
    m_cursorNext = 0;
    m_budget.reset();
    m_guard = ArchiveEntryGuard();
    const int maxEntries = ArchiveLimits::current().maxEntries;
    ArchiveReader reader(ArchiveReader::Formats::ZipOnly);
    if (!reader.open(path))
        throw new TVNException(reader.error());
    for (;;) {
        ArchiveEntryInfo info;
        const ArchiveReader::Next next = reader.next(info);
        if (next == ArchiveReader::Next::End)
            break;
        if (next == ArchiveReader::Next::Failed)
            throw new TVNException(reader.error());
        // Checked before the entry is stored: with a limit of 3, three entries are accepted and
        // meeting a fourth throws.
        if (static_cast<int>(m_entries.size()) >= maxEntries)
            throw new TVNException(QStringLiteral("archive holds more than the limit of ") + QString::number(maxEntries)
                                   + QStringLiteral(" entries: ") + path);
        m_entries.push_back(info);
    }
    m_path = path;
    m_open = true;
}

int TVNZipFile::GetEntryCount()
{
    if (!m_open)
        throw new TVNException(QStringLiteral("zip archive not open"));
    return static_cast<int>(m_entries.size());
}

ITVNZipEntry* TVNZipFile::GetEntry(int index)
{
    if (!m_open)
        throw new TVNException(QStringLiteral("zip archive not open"));
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        throw new TVNException(QStringLiteral("no zip entry at index ") + QString::number(index));
    return new TVNZipEntry(this, index);
}

void TVNZipFile::Release()
{
    delete this;
}

void TVNZipFile::extractEntry(int index, const QString& filePath)
{
    const ArchiveEntryInfo& entry = info(index);
    const QString refusal = m_guard.refusal(entry);
    if (!refusal.isEmpty())
        throw TVNException(refusal);
    if (filePath.isEmpty())
        throw TVNException(QStringLiteral("no target path for ") + entry.name);
    if (!m_budget) {
        // The sizes the archive's directory declares for all its entries are checked
        // before the first byte is written.
        m_budget = std::make_unique<ExtractionBudget>(ArchiveLimits::current(), filePath, QFileInfo(m_path).size());
        qint64 declared = 0;
        // A negative declared size counts as 0, so that it cannot lower the sum.
        for (const ArchiveEntryInfo& e : m_entries)
            declared += qMax<qint64>(0, e.declaredSize);
        const QString refusal = m_budget->refusalOfDeclared(declared, m_path);
        if (!refusal.isEmpty())
            throw TVNException(refusal);
    }
    const QString oversized = m_budget->refusalOfEntry(entry.declaredSize, filePath);
    if (!oversized.isEmpty())
        throw TVNException(oversized);
    // Folders are made without moving the cursor; the loop below passes over their entries when a
    // later file is wanted.
    if (entry.kind == ArchiveEntryInfo::Kind::Directory) {
        if (!QDir().mkpath(filePath))
            throw TVNException(QStringLiteral("cannot create folder ") + filePath);
        return;
    }
    // The cursor only moves forward. For indexes 3, 0, 3 the first call reads entries 0 to 3 and
    // leaves m_cursorNext at 4; index 0 then needs a new reader, and the last 3 reads on from 1.
    if (!m_cursor || m_cursorNext > index) {
        m_cursor = std::make_unique<ArchiveReader>(ArchiveReader::Formats::ZipOnly);
        m_cursorNext = 0;
        if (!m_cursor->open(m_path)) {
            const QString why = m_cursor->error();
            m_cursor.reset();
            throw TVNException(why);
        }
    }
    ArchiveEntryInfo current;
    while (m_cursorNext <= index) {
        if (m_cursor->next(current) != ArchiveReader::Next::Entry) {
            const QString why = m_cursor->error();
            m_cursor.reset();
            throw TVNException(why.isEmpty() ? QStringLiteral("zip archive ended early") : why);
        }
        ++m_cursorNext;
    }
    // The cursor reads the file anew, after Open built its index, so the name found at this
    // position must still be the indexed one.
    if (current.name != entry.name) {
        m_cursor.reset();
        throw TVNException(QStringLiteral("zip archive changed while extracting: ") + m_path);
    }
    if (!m_cursor->writeData(filePath, *m_budget)) {
        const QString why = m_cursor->error();
        m_cursor.reset(); // the reader may stand inside the failed entry's data
        throw TVNException(why);
    }
}

} // namespace kvp
