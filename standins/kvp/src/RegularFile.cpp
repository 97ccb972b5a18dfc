/*
 * Opens a path only after the system has reported a regular file, then hands out its bytes in
 * order. The Windows and POSIX halves follow the same plan: drop the old file, check the path,
 * open it, check what was opened, and only then store the handle and size. A failed open therefore
 * leaves the object closed with size 0. Reading moves the system's own file position, so
 * successive reads continue where the last one stopped.
 */
#include "RegularFile.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kvp {

RegularFile::~RegularFile()
{
    close();
}

#ifdef _WIN32

bool RegularFile::open(const QString& path)
{
    close();
    // Pipes and devices by their own names (\\.\pipe\..., \\.\COM1) are refused before
    // anything connects to them.
    const QString native = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (native.startsWith(QLatin1String("\\\\.\\"))
        || native.startsWith(QLatin1String("\\\\?\\pipe\\"), Qt::CaseInsensitive))
        return false;
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(native.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(native.utf16()), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    // The type is asked again of the open handle, because the attributes checked above belonged to
    // the path and not to this handle.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
        CloseHandle(h);
        return false;
    }
    // Stored only after every check has passed, so a null m_handle always means closed.
    m_handle = h;
    m_size = size.QuadPart;
    return true;
}

QByteArray RegularFile::read(int n)
{
    QByteArray bytes(n, '\0');
    DWORD got = 0;
    // An empty result stands for a closed file, a request for nothing, a read error and the end of
    // the file alike.
    if (!m_handle || n <= 0
        || !ReadFile(static_cast<HANDLE>(m_handle), bytes.data(), static_cast<DWORD>(n), &got, nullptr))
        return QByteArray();
    bytes.resize(static_cast<int>(got));
    return bytes;
}

void RegularFile::close()
{
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
    m_size = 0;
}

#else

bool RegularFile::open(const QString& path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // Looked at before opening: even a non-blocking open of a pipe would be seen by a
    // writer waiting on it.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Non-blocking, and looked at again through the descriptor, in case the path was
    // replaced in between.
    int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Non-blocking mode was wanted for the opening alone; it is cleared for later reads, including
    // those made through descriptor().
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_size = st.st_size;
    return true;
}

QByteArray RegularFile::read(int n)
{
    QByteArray bytes(n, '\0');
    if (m_fd < 0 || n <= 0)
        return QByteArray();
    ssize_t got;
    // A signal can interrupt the call before any byte has arrived; that is no error, so it is
    // repeated.
    do {
        got = ::read(m_fd, bytes.data(), static_cast<size_t>(n));
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return QByteArray();
    bytes.resize(static_cast<int>(got));
    return bytes;
}

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

#endif

} // namespace kvp
