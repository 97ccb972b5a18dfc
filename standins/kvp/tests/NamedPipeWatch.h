#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A named pipe that nobody ever writes to, standing where a project file is expected,
// and a watch that tells whether anyone opened it for reading (or, on Windows, connected
// to it). Opening such a pipe for reading would wait forever; the watch also frees such
// a reader, so that a test of that fault fails instead of hanging.
//   POSIX: a FIFO in folder; a non-blocking writer succeeds only while a reader has it.
//   Windows: \\.\pipe\<name>-<process id>, served without waiting for clients.
class NamedPipeWatch {
public:
    NamedPipeWatch(const QString& folder, const QString& name);
    ~NamedPipeWatch();
    NamedPipeWatch(const NamedPipeWatch&) = delete;
    NamedPipeWatch& operator=(const NamedPipeWatch&) = delete;

    bool isValid() const { return m_valid; }
    // The name to hand to whatever is tested.
    const QString& path() const { return m_path; }
    // Ends the watch; true when a reader opened (or a client connected to) the pipe.
    bool readerSeen();

private:
    QString m_path;
    bool m_valid = false;
    bool m_ended = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::thread m_watch;
    void* m_server = nullptr;
};
