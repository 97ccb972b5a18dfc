#include "CDatabase.h"

#include "Arrivals.h"
#include "ReadOnlyVfs.h"
#include "SqliteStatement.h"
#include "StoreNames.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

#include <sqlite3.h>

namespace kvp {

CDatabase::CDatabase(CCacheManager* cache, bool, bool) : m_cache(cache) {}

CDatabase::~CDatabase()
{
    Close();
}

namespace {

// SQLite accepts any file at open and fails only at the first read; checking the header first
// gives a clear reason for files that are plainly no database.
bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const char header[] = "SQLite format 3";
    const QByteArray head = file.read(16);
    return head.size() == 16 && head == QByteArray(header, 16);
}

void appendLog(const QString& logPath, const QString& line)
{
    if (logPath.isEmpty())
        return;
    QFile log(logPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n'))
                      .toUtf8());
}

} // namespace

bool CDatabase::Open(const QString& path, const QString& logPath, int, bool, bool, const void*, bool, bool, void*)
{
    Close();
    m_lastError.clear();
    const QFileInfo info(path);
    // A file an extraction is still writing is read as it arrives, at the size its archive
    // declares; the check of every page waits for a later open of the complete file.
    const std::shared_ptr<Arrival> arrival = path.isEmpty() ? nullptr : Arrivals::find(path);
    if (arrival && Arrivals::arriving(*arrival) && arrival->expectedSize < 0)
        Arrivals::waitFor(*arrival, INT64_MAX);
    const bool arriving = arrival && Arrivals::arriving(*arrival);
    if (path.isEmpty() || !info.isFile()) {
        m_lastError = QStringLiteral("no such file: ") + path;
    } else if ((arriving && !Arrivals::waitFor(*arrival, 16)) || !hasSqliteHeader(path)) {
        m_lastError = QStringLiteral("not a database: ") + path;
    } else {
        const QByteArray utf8 = path.toUtf8();
        m_path = path;
        if (sqlite3_open_v2(utf8.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, ReadOnlyVfs::name())
            != SQLITE_OK) {
            m_lastError = QStringLiteral("cannot open: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_close(m_db);
            m_db = nullptr;
        } else if (!loadMetadata(arriving ? arrival->expectedSize : QFileInfo(path).size(), !arriving)) {
            m_tables.clear(); // their statements go before the connection
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    if (!m_db)
        m_path.clear();
    // Only beside a file that exists: a missing database (or an empty path, whose log path
    // would be relative to whatever the current folder is) must leave nothing behind.
    if (info.isFile())
        appendLog(logPath, (m_db ? QStringLiteral("open ") : QStringLiteral("open failed ")) + path
                               + (m_lastError.isEmpty() ? QString() : QStringLiteral(": ") + m_lastError));
    return m_db != nullptr;
}

bool CDatabase::loadMetadata(qint64 fileSize, bool checkPages)
{
    auto fail = [this](const QString& why) {
        m_lastError = why;
        return false;
    };
    // Pages are read with ordinary reads into SQLite's small page cache, not mapped: a
    // mapping puts every page the open check visits into the process's own memory, a
    // second copy of a file the system caches anyway.
    sqlite3_exec(m_db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, kReaderLockWaitMs);
    // One read transaction for the database's life: SQLite then keeps its lock and page cache
    // instead of locking, checking and re-reading the file for every statement (ten times
    // faster on record-by-record reads). Nobody writes an open project database.
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("cannot read: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
    // Every page SQLite reads from now on has its cells checked against the page bounds, so
    // a damaged page read later fails that read cleanly instead of yielding garbage.
    sqlite3_exec(m_db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    // A file shorter than its header says was cut off: its last pages are gone.
    qint64 declared[2] = {0, 0}; // pages, bytes per page
    const char* const sizePragmas[2] = {"PRAGMA page_count", "PRAGMA page_size"};
    for (int i = 0; i < 2; ++i) {
        SqliteStatement read(m_db, sizePragmas[i]);
        if (!read.step())
            return fail(QStringLiteral("damaged database: ") + read.errorText());
        declared[i] = read.int64At(0);
    }
    const qint64 declaredBytes = declared[0] * declared[1];
    if (declaredBytes > fileSize)
        return fail(QStringLiteral("damaged database: cut off at ") + QString::number(fileSize) + QStringLiteral(" of ")
                    + QString::number(declaredBytes) + QStringLiteral(" bytes"));
    {
        SqliteStatement marker(m_db, "SELECT value FROM kvp_meta WHERE key = 'format'");
        const bool found = marker.step();
        if (marker.failed())
            return fail(QStringLiteral("damaged database: ") + marker.errorText());
        if (!found || marker.textAt(0) != QLatin1String(kFormatMarker))
            return fail(QStringLiteral("not a KDB database (no format marker)"));
    }
    SqliteStatement tables(m_db, "SELECT seq, name FROM kvp_tables ORDER BY seq");
    std::vector<std::pair<int, QString>> found;
    while (tables.step())
        found.emplace_back(static_cast<int>(tables.int64At(0)), tables.textAt(1));
    if (tables.failed() || !tables.ok())
        return fail(QStringLiteral("unreadable table list: ") + tables.errorText());

    for (const auto& [storeId, name] : found) {
        auto table = std::make_unique<CTable>(this, storeId, name);
        SqliteStatement fields(m_db, "SELECT position, name, type FROM kvp_fields WHERE table_seq = ?"
                                     " ORDER BY position");
        fields.bind(1, QVariant(storeId));
        int expected = 1;
        while (fields.step()) {
            FieldType type;
            if (fields.int64At(0) != expected || !fieldTypeFromName(fields.textAt(2), type))
                return fail(QStringLiteral("bad field list of table ") + name);
            table->addField(fields.textAt(1), type);
            ++expected;
        }
        if (fields.failed() || !fields.ok())
            return fail(QStringLiteral("unreadable field list of table ") + name);
        // The row store must be a real table with the row id and one column per field.
        SqliteStatement kind(m_db, "SELECT type FROM sqlite_master WHERE name = ?");
        kind.bind(1, QVariant(QString::fromLatin1(storeTableName(storeId))));
        if (!kind.step() || kind.textAt(0) != QLatin1String("table"))
            return fail(QStringLiteral("missing rows of table ") + name);
        SqliteStatement shape(m_db, "SELECT * FROM " + storeTableName(storeId) + " LIMIT 0");
        if (!shape.ok() || shape.columnCount() != table->FieldCount() + 1)
            return fail(QStringLiteral("rows of table ") + name + QStringLiteral(" do not match its fields"));
        m_tables.push_back(std::move(table));
    }
    // Visits every page of every row store (the count reads page headers and, with the cell
    // check on, every cell's bounds) without decoding a single row: it finds torn or
    // overwritten pages at open for a fraction of a full integrity check, which reads and
    // checks every row and would double the reading of a project's tables.
    if (!checkPages)
        return true;
    for (const auto& table : m_tables) {
        SqliteStatement walk(m_db, "SELECT count(*) FROM " + storeTableName(table->storeId()));
        if (!walk.step())
            return fail(QStringLiteral("damaged rows of table ") + table->GetName() + QStringLiteral(": ")
                        + walk.errorText());
    }
    return true;
}

void CDatabase::Close()
{
    m_tables.clear();
    m_path.clear();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

CTable* CDatabase::GetTable(const QString& name) const
{
    for (const auto& table : m_tables)
        if (table->GetName() == name)
            return table.get();
    return nullptr;
}

CTable* CDatabase::GetTableAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_tables.size())
        return nullptr;
    return m_tables[static_cast<std::size_t>(index)].get();
}

} // namespace kvp
