#pragma once

#include "CTable.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;

namespace kvp {

class CCacheManager;

// A KDB database: an SQLite file carrying our own metadata (see README.md). Read-only.
class CDatabase {
public:
    // cache may be null. The two flags are accepted for call compatibility and change nothing.
    CDatabase(CCacheManager* cache, bool useCache, bool exclusive);
    ~CDatabase(); // closes the database
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens path read-only. True when it is a readable KDB database of ours; false (never a
    // crash) for a missing file, a file that is not SQLite, an SQLite file without our
    // metadata, or a damaged/truncated one. A previously open database is closed first.
    // When path is an existing file, one line per open is appended to logPath (when not empty
    // and writable); otherwise no log is written. The other
    // arguments are accepted for call compatibility and change nothing.
    bool Open(const QString& path, const QString& logPath, int mode, bool create, bool readOnly, const void* key,
              bool repair, bool exclusiveAccess, void* progress);
    // Closes the file and destroys every table (table and field pointers taken before
    // dangle; records keep the values they read at construction). Safe to call twice.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    // The table named name (exact, case-sensitive), or null when there is none or the
    // database is not open.
    CTable* GetTable(const QString& name) const;
    // Tables in creation order.
    int TableCount() const { return static_cast<int>(m_tables.size()); }
    CTable* GetTableAt(int index) const;

    CCacheManager* GetCacheManager() const { return m_cache; }
    // Text of the last failure of Open, for diagnostics.
    const QString& LastError() const { return m_lastError; }

    // The open SQLite handle, used while opening; tables read through connections of their own.
    sqlite3* handle() const { return m_db; }
    // The file that is open; empty when none is.
    const QString& path() const { return m_path; }

private:
    bool loadMetadata(qint64 fileSize, bool checkPages);

    CCacheManager* m_cache;
    sqlite3* m_db = nullptr;
    QString m_path;
    std::vector<std::unique_ptr<CTable>> m_tables;
    QString m_lastError;
};

} // namespace kvp
