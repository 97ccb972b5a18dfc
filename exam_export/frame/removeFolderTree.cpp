#include "removeFolderTree.h"

#ifdef _WIN32

#include <windows.h>
#include <string>

// wchar_t has 16 bits on Windows, like QString's UTF-16 units, so the cast needs no conversion.
static std::wstring toWide(const QString& s)
{
    return std::wstring(reinterpret_cast<const wchar_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

bool removeFolderTree(const QString& path)
{
    QString prefix = path;
    if (!prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('\\');

    WIN32_FIND_DATAW data;
    // On Windows "*.*" also matches names without a dot.
    HANDLE find = FindFirstFileW(toWide(prefix + QStringLiteral("*.*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        const QString name = QString::fromWCharArray(data.cFileName);
        const std::wstring full = toWide(prefix + name);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Entering "." would recurse without end, and ".." would leave the tree.
            if (name.compare(QLatin1String("."), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String(".."), Qt::CaseInsensitive) == 0)
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // A junction or folder link: remove the link, never what it points to.
                RemoveDirectoryW(full.c_str());
                // In a do-while, continue jumps to the condition, so the next entry is still
                // fetched.
                continue;
            }
            removeFolderTree(prefix + name);
        } else if (!DeleteFileW(full.c_str())) {
            DWORD attrs = GetFileAttributesW(full.c_str());
            if (attrs != INVALID_FILE_ATTRIBUTES) {
                // DeleteFileW refuses read-only files; only that bit is cleared.
                SetFileAttributesW(full.c_str(), attrs & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
                DeleteFileW(full.c_str());
            }
        }
    } while (FindNextFileW(find, &data));
    // The open search handle would keep the folder from being removed, so it is closed first.
    FindClose(find);
    RemoveDirectoryW(toWide(path).c_str());
    return true;
}

#else

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Counterpart of the Windows read-only attribute: a file that cannot be removed is
// made writable, and so is the folder holding it, then removed once more.
static void removeFile(const QByteArray& file, const QByteArray& folder)
{
    if (::unlink(file.constData()) == 0)
        return;
    struct stat st;
    // chmod follows links, so a link is left out here to spare its target's mode.
    if (::lstat(file.constData(), &st) == 0 && !S_ISLNK(st.st_mode))
        ::chmod(file.constData(), st.st_mode | S_IWUSR);
    // On POSIX, removing a name takes write and search permission on the folder, not on the file.
    if (::stat(folder.constData(), &st) == 0)
        ::chmod(folder.constData(), st.st_mode | S_IWUSR | S_IXUSR);
    ::unlink(file.constData());
}

bool removeFolderTree(const QString& path)
{
    QString prefix = path;
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const QByteArray folder = QFile::encodeName(path);

    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    while (struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray full = QFile::encodeName(prefix) + name;
        struct stat st;
        if (::lstat(full.constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // A read-only folder must be opened and emptied before it can go.
            if ((st.st_mode & S_IRWXU) != S_IRWXU)
                ::chmod(full.constData(), st.st_mode | S_IRWXU);
            removeFolderTree(QFile::decodeName(full));
        } else
            removeFile(full, folder); // files and links alike: a link goes, its target stays
    }
    ::closedir(dir);
    ::rmdir(folder.constData());
    return true;
}

#endif
