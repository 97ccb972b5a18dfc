#pragma once

#include <QString>

#include <vector>

// Extraction of 7z archives (and zip archives, the other format of a project file).
class C7zManager {
public:
    // Extracts every entry of archive into folder (created when missing; missing parent
    // folders of entries are created). Returns true when everything was extracted.
    // Appends to files the full path (folder + "/"-separated entry name) of every file written,
    // as a NUL-terminated wide text allocated with new wchar_t[]; the caller releases each
    // with delete[]. Paths are appended also when the call fails later; a file that could not
    // be completed is removed and not reported.
    // Fails (false, nothing outside folder ever written) for a missing, unreadable or corrupt
    // archive, anything but a regular file, any other format (tar, mtree, gzip, ...), an entry whose name holds a ".." part, is absolute or has a drive letter, a
    // link entry, and an archive exceeding ArchiveLimits. progress is accepted for call
    // compatibility and may be null.
    static bool ExtractFiles7z(const QString& archive, const QString& folder, void* progress,
                               std::vector<wchar_t*>& files);

    // Text of the last failure of ExtractFiles7z in this process, for diagnostics.
    static QString LastError();
};
