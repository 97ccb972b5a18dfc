#pragma once

#include "ArchiveEntryGuard.h"
#include "ArchiveEntryInfo.h"
#include "ArchiveReader.h"
#include "ExtractionBudget.h"
#include "ITVNZipFile.h"

#include <QString>

#include <memory>
#include <vector>

namespace kvp {

// ITVNZipFile over libarchive. Open indexes the entries once; extraction reads on with one
// sequential reader and starts it again only when an earlier entry is asked for.
class TVNZipFile : public ITVNZipFile {
public:
    explicit TVNZipFile(const QString& name);
    ~TVNZipFile() override;

    void Initialize() override;
    void Open(const QString& path) override;
    int GetEntryCount() override;
    ITVNZipEntry* GetEntry(int index) override;
    void Release() override;

    // Used by the entries. Throws TVNException by value.
    void extractEntry(int index, const QString& filePath);
    const ArchiveEntryInfo& info(int index) const { return m_entries[static_cast<std::size_t>(index)]; }

private:
    QString m_name;
    QString m_path;
    bool m_initialized = false;
    bool m_open = false;
    std::vector<ArchiveEntryInfo> m_entries;
    std::unique_ptr<ArchiveReader> m_cursor;
    int m_cursorNext = 0; // index of the entry the cursor reads next
    // What this archive's extraction may still write; made at the first extraction,
    // when the destination is known.
    std::unique_ptr<ExtractionBudget> m_budget;
    // Judges the entries in the order they are extracted; a new one for every Open.
    ArchiveEntryGuard m_guard;
};

} // namespace kvp
