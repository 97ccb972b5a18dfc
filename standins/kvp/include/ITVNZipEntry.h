#pragma once

#include <QString>

// One entry of an open zip archive, from ITVNZipFile::GetEntry. Released with Release().
class ITVNZipEntry {
public:
    // Name as a relative path inside the archive, with "/" separators, e.g. "docs/readme.txt"
    // (a folder entry ends with "/").
    virtual QString GetName() const = 0;
    // Uncompressed size as the archive declares it (not trusted for the size limits).
    virtual qint64 GetSize() const = 0;
    virtual bool IsDirectory() const = 0;
    // Writes the entry to filePath, creating missing parent folders (a folder entry creates
    // the folder). Throws TVNException BY VALUE when the entry is unsafe (its name holds a
    // ".." part, is absolute or has a drive letter, or it is a link), when it exceeds the
    // extraction limits (ArchiveLimits), or when it cannot be read or written; a partly
    // written file is removed.
    virtual void ExtractTo(const QString& filePath) = 0;
    // Destroys the entry.
    virtual void Release() = 0;

protected:
    virtual ~ITVNZipEntry() = default;
};
