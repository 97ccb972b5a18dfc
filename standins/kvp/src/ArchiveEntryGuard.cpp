#include "ArchiveEntryGuard.h"

#include "ArchiveEntryName.h"

#include <QStringList>

namespace kvp {

QString ArchiveEntryGuard::refusal(const ArchiveEntryInfo& entry)
{
    const QString unsafe = ArchiveEntryName::refusal(entry.name);
    if (!unsafe.isEmpty())
        return unsafe;
    const QString quoted = QLatin1Char('"') + entry.name + QLatin1Char('"');
    switch (entry.kind) {
    case ArchiveEntryInfo::Kind::File:
    case ArchiveEntryInfo::Kind::Directory: return names_.admit(entry.name);
    case ArchiveEntryInfo::Kind::SymbolicLink:
    case ArchiveEntryInfo::Kind::HardLink: {
        QString target = entry.linkTarget;
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A relative target counts from the link's own folder.
        const int slash = entry.name.lastIndexOf(QLatin1Char('/'));
        const QString base =
            entry.kind == ArchiveEntryInfo::Kind::SymbolicLink && slash >= 0 ? entry.name.left(slash + 1) : QString();
        QStringList stack;
        bool outside = target.startsWith(QLatin1Char('/'))
                       || (target.size() >= 2 && target[1] == QLatin1Char(':') && target[0].isLetter());
        const QStringList parts = (base + target).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            if (outside)
                break;
            if (part == QLatin1String("..")) {
                if (stack.isEmpty())
                    outside = true;
                else
                    stack.removeLast();
            } else if (part != QLatin1String(".")) {
                stack.append(part);
            }
        }
        return QStringLiteral("link entry ") + quoted + QStringLiteral(" to \"") + entry.linkTarget
               + (outside ? QStringLiteral("\" points outside the destination")
                          : QStringLiteral("\" is not extracted (links are not supported)"));
    }
    case ArchiveEntryInfo::Kind::Other: break;
    }
    return QStringLiteral("special entry ") + quoted + QStringLiteral(" is not extracted");
}

} // namespace kvp
