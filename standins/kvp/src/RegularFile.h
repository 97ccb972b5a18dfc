#pragma once

#include <QByteArray>
#include <QString>

namespace kvp {

// A file opened for reading only once it is known to be a regular file. A named pipe,
// a device or a folder is never opened for reading: opening a pipe that has no writer
// would wait forever, and a device could hand out bytes without end.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False (and nothing opened) for a missing path or anything but a regular file.
    bool open(const QString& path);
    // Up to n bytes from the current position; fewer at the end of the file.
    QByteArray read(int n);
    // The open descriptor (POSIX) for readers that take one; it stays this object's.
    int descriptor() const { return m_fd; }
    qint64 size() const { return m_size; }
    void close();

private:
    int m_fd = -1;
#ifdef _WIN32
    void* m_handle = nullptr;
#endif
    qint64 m_size = 0;
};

} // namespace kvp
