#include "NamedPipeWatch.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

NamedPipeWatch::NamedPipeWatch(const QString&, const QString& name)
    : m_path(QStringLiteral("\\\\.\\pipe\\") + name + QLatin1Char('-') + QString::number(GetCurrentProcessId()))
{
    HANDLE server = CreateNamedPipeW(reinterpret_cast<const wchar_t*>(m_path.utf16()), PIPE_ACCESS_OUTBOUND,
                                     PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 0, 0, nullptr);
    m_valid = server != INVALID_HANDLE_VALUE;
    m_server = m_valid ? server : nullptr;
}

bool NamedPipeWatch::readerSeen()
{
    // Asked once, before the handle closes; later calls return the kept answer.
    if (!m_ended && m_server) {
        // Without waiting: still listening means no client ever connected.
        m_seen = ConnectNamedPipe(static_cast<HANDLE>(m_server), nullptr) || GetLastError() != ERROR_PIPE_LISTENING;
        CloseHandle(static_cast<HANDLE>(m_server));
        m_server = nullptr;
    }
    m_ended = true;
    return m_seen;
}

#else

NamedPipeWatch::NamedPipeWatch(const QString& folder, const QString& name) : m_path(QDir(folder).filePath(name))
{
    const QByteArray fifo = QFile::encodeName(m_path);
    m_valid = ::mkfifo(fifo.constData(), 0600) == 0;
    if (!m_valid)
        return;
    m_watch = std::thread([this, fifo] {
        while (!m_stop) {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_seen = true;
                ::close(fd);
            }
            std::this_thread::yield();
        }
    });
}

bool NamedPipeWatch::readerSeen()
{
    m_stop = true;
    // Not joinable when mkfifo failed or an earlier call has joined it; join() would then throw.
    if (m_watch.joinable())
        m_watch.join();
    m_ended = true;
    return m_seen;
}

#endif

NamedPipeWatch::~NamedPipeWatch()
{
    // Destroying a joinable std::thread would end the program, so the watch is ended here too.
    readerSeen();
}
