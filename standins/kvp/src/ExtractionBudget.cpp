/*
 * Decides whether an archive's extraction may go on writing, answering with an empty text for yes
 * and the reason for no. The constructor measures the free disk space once, and later checks
 * compare against that figure and the fixed limits. Checks on declared sizes reserve nothing: only
 * bytes passed to take reduce what later checks allow.
 */
#include "ExtractionBudget.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace kvp {

namespace {

// Free bytes for an unprivileged writer on the disk that holds path (or the nearest
// folder above it that exists); -1 when the system cannot tell.
qint64 availableBytes(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString parent = QFileInfo(existing).path();
        // The root is its own parent, so the climb ends here instead of looping.
        if (parent == existing)
            return -1;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace

ExtractionBudget::ExtractionBudget(const ArchiveLimits& limits, const QString& destination, qint64 archiveBytes)
    : m_limits(limits), m_archiveBytes(qMax<qint64>(1, archiveBytes))
{
    const qint64 available = availableBytes(destination);
    // Clamped at 0: with 300 bytes free and 500 to keep, no room is left, which must not be
    // mistaken for the unknown -1.
    if (available >= 0)
        m_diskRoom = qMax<qint64>(0, available - limits.keepFreeBytes);
}

QString ExtractionBudget::exceeded(const QString& path) const
{
    if (m_diskRoom >= 0 && m_diskRoom < m_limits.maxTotalBytes)
        return QStringLiteral("archive would leave less than ") + QString::number(m_limits.keepFreeBytes)
               + QStringLiteral(" bytes of free space on the destination's disk: ") + path;
    return QStringLiteral("archive exceeds the total size limit of ") + QString::number(m_limits.maxTotalBytes)
           + QStringLiteral(" bytes: ") + path;
}

QString ExtractionBudget::refusalOfDeclared(qint64 declaredBytes, const QString& what) const
{
    const qint64 room = m_diskRoom >= 0 ? qMin(m_limits.maxTotalBytes, m_diskRoom) : m_limits.maxTotalBytes;
    // With a total of 1000, disk room of 600 and 500 written, 100 more bytes pass and 101 are
    // refused. Subtracting on this side avoids the overflow that adding a huge declared size to
    // m_written could cause.
    if (declaredBytes > room - m_written)
        return exceeded(what);
    return QString();
}

QString ExtractionBudget::entryTooLarge(const QString& path) const
{
    return QStringLiteral("entry exceeds the size limit of ") + QString::number(m_limits.maxEntryBytes)
           + QStringLiteral(" bytes: ") + path;
}

QString ExtractionBudget::refusalOfEntry(qint64 declaredBytes, const QString& path) const
{
    if (declaredBytes > m_limits.maxEntryBytes)
        return entryTooLarge(path);
    return refusalOfDeclared(declaredBytes, path);
}

QString ExtractionBudget::take(qint64 n, const QString& path)
{
    const QString refusal = refusalOfDeclared(n, path);
    if (!refusal.isEmpty())
        return refusal;
    const qint64 after = m_written + n;
    if (after > m_limits.expansionCheckedFrom && after / m_archiveBytes >= m_limits.maxExpansionRatio)
        return QStringLiteral("archive expands more than ") + QString::number(m_limits.maxExpansionRatio)
               + QStringLiteral(" times its size, which no database does: ") + path;
    // Counted only after both tests, so a refused request leaves the total unchanged.
    m_written = after;
    return QString();
}

} // namespace kvp
