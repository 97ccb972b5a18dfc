#ifndef QTX_KDB_CONNECTION_H
#define QTX_KDB_CONNECTION_H

#include <QString>
#include <memory>

namespace kvp {
class CCacheManager;
class CDatabase;
class CTable;
} // namespace kvp

// One database of the project opened the way the data library wants it: a cache manager,
// a database object on it, and the log beside the database file. The project package, both
// services and kdb-tool's dump open their databases through it.
class KdbConnection {
public:
    // Where the library writes the database's log: beside the file (path + ".log"), as the
    // project's databases have it, or nowhere, for a reader that must leave the folder as
    // it found it.
    enum class Log { BesideDatabase, None };

    KdbConnection();
    ~KdbConnection();
    KdbConnection(const KdbConnection&) = delete;
    KdbConnection& operator=(const KdbConnection&) = delete;

    // Opens path, creating the cache manager and the database object on first use. False
    // when the library refuses the file: the database object is then gone (the cache
    // manager stays for a later open), and why, when given, receives the library's reason.
    // An empty path has no log.
    bool open(const QString& path, Log log = Log::BesideDatabase, QString* why = nullptr);
    // Closes and destroys the database and the cache manager; safe to call twice.
    void close();
    // Destroys the database object without opening anything (the cache manager stays).
    void discardDatabase();

    kvp::CDatabase* database() const { return database_.get(); }
    // The table of the open database, or null when it is missing or nothing is open.
    kvp::CTable* table(const QString& name) const;

private:
    std::unique_ptr<kvp::CCacheManager> cache_;
    std::unique_ptr<kvp::CDatabase> database_;
};

#endif
