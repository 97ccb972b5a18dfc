/*
 * Small file helpers: path checks, separator handling, zip detection and the creation of zip
 * objects.
 */
#include "kvfile.h"

#include "RegularFile.h"
#include "TVNZipFile.h"

#include <QFile>
#include <QFileInfo>

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString includeTrailingPathDelimiter(const QString& path)
{
    if (path.isEmpty())
        return path;
    auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    int end = path.size();
    // Drops surplus trailing separators but keeps the first of them: "a//" becomes "a/" and "//"
    // becomes "/".
    while (end > 1 && isSeparator(path[end - 1]) && isSeparator(path[end - 2]))
        --end;
    if (isSeparator(path[end - 1]))
        return path.left(end);
#ifdef _WIN32
    return path + QLatin1Char('\\');
#else
    return path + QLatin1Char('/');
#endif
}

bool isZipFile(const QString& path)
{
    // Only a regular file is looked into: a named pipe would keep the caller waiting.
    kvp::RegularFile file;
    if (!file.open(path))
        return false;
    const QByteArray head = file.read(4);
    // These are the signatures of a first local file header and of the end record that opens an
    // archive without entries. A file shorter than four bytes matches neither.
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4);
}

ITVNZipFile* createZipFile(const QString& name)
{
    // The caller owns the object, ends it with Release, and must call Initialize before Open.
    return new kvp::TVNZipFile(name);
}
