/*
 * Judges one entry name by itself and answers with an empty string or a quoted reason. The name is
 * tested whole first, then split at either separator, and its parts go through two passes: one for
 * "..", one for what Windows would not keep. Nothing is remembered between calls.
 */
#include "ArchiveEntryName.h"

#include <QStringList>

namespace {

QString refused(const QString& name, const char* why)
{
    return QStringLiteral("unsafe entry name \"") + name + QStringLiteral("\" (") + QLatin1String(why)
           + QLatin1Char(')');
}

bool isDeviceName(const QString& part)
{
    // Windows takes the part before the first dot, trailing spaces dropped, for the device.
    QString stem = part.left(part.indexOf(QLatin1Char('.')));
    // "Aux .txt" gives the stem "Aux ", then "Aux", then "AUX"; without a dot, left(-1) keeps the
    // whole part.
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    stem = stem.toUpper();
    if (stem == QLatin1String("CON") || stem == QLatin1String("PRN") || stem == QLatin1String("AUX")
        || stem == QLatin1String("NUL"))
        return true;
    // The size test comes first so that stem[3] exists; it also lets "COM10" pass.
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
           && stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

bool holdsRefusedCharacter(const QString& part)
{
    for (const QChar c : part) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c))
            return true;
    }
    return false;
}

} // namespace

QString ArchiveEntryName::refusal(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return refused(name, "outside the destination");
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return refused(name, "outside the destination");
    // Only the second character counts here; a later colon, as in "ProjectData.KDB:stream", is
    // left to holdsRefusedCharacter.
    if (name.size() >= 2 && name[1] == QLatin1Char(':'))
        return refused(name, "outside the destination");
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normal.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return refused(name, "outside the destination");
    }
    // A pass of its own, so that "docs./../x" is reported as outside the destination, not for its
    // trailing dot.
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part.endsWith(QLatin1Char(' ')) || part.endsWith(QLatin1Char('.')) || holdsRefusedCharacter(part)
            || isDeviceName(part))
            return refused(name, "not a name a Windows file system holds as written");
    }
    return QString();
}
