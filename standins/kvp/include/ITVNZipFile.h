#pragma once

#include "ITVNZipEntry.h"

#include <QString>

// A zip archive opened for extraction, from createZipFile (kvfile.h). Call order:
// Initialize(), Open(path), then GetEntryCount()/GetEntry(i) for i in archive order,
// ExtractTo and Release on each entry. Release() (or delete) destroys the archive object;
// entries must be released before.
//
// Open, GetEntryCount and GetEntry report failures by throwing a TVNException POINTER
// (allocated with new; the catcher deletes it); ITVNZipEntry::ExtractTo throws by value.
class ITVNZipFile {
public:
    virtual ~ITVNZipFile() = default;

    // Prepares the object; must come before Open.
    virtual void Initialize() = 0;
    // Opens and indexes the archive. Throws (pointer) for a missing, unreadable or corrupt
    // file, for a file that is not a zip archive, and when the entry count exceeds
    // ArchiveLimits::maxEntries.
    virtual void Open(const QString& path) = 0;
    virtual int GetEntryCount() = 0;
    // The entry at index (0-based, archive order); throws (pointer) outside the range or
    // before Open.
    virtual ITVNZipEntry* GetEntry(int index) = 0;
    virtual void Release() = 0;
};
