/*
 * Puts each name through ArchiveEntryName's rule, then compares every leading path of it with the
 * spellings admitted before, so one object has to serve one archive from its first entry to its
 * last.
 */
#include "ArchiveEntryNames.h"

#include "ArchiveEntryName.h"

#include <QStringList>
#include <vector>

QString ArchiveEntryNames::admit(const QString& name)
{
    const QString unsafe = ArchiveEntryName::refusal(name);
    if (!unsafe.isEmpty())
        return unsafe;
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::vector<std::pair<QString, QString>> paths; // folded, spelled
    QString spelled;
    for (const QString& part : normal.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // "a/B/c" yields "a", "a/B" and "a/B/c"; a later "a/b" folds to the key of "a/B" and is
        // refused.
        spelled += (spelled.isEmpty() ? QString() : QStringLiteral("/")) + part;
        const QString folded = spelled.toCaseFolded();
        const auto earlier = spellings_.constFind(folded);
        if (earlier != spellings_.constEnd() && earlier.value() != spelled)
            return QStringLiteral("unsafe entry name \"") + name + QStringLiteral("\" (\"") + spelled
                   + QStringLiteral("\" differs from \"") + earlier.value()
                   + QStringLiteral("\" only in letter case, which Windows ignores)");
        paths.emplace_back(folded, spelled);
    }
    // Stored only once the whole path has passed, so a refused name leaves nothing behind.
    for (const auto& path : paths)
        spellings_.insert(path.first, path.second);
    return QString();
}
