#include "KdbConnection.h"

#include "CCacheManager.h"
#include "CDatabase.h"
#include "CTable.h"

KdbConnection::KdbConnection() = default;

KdbConnection::~KdbConnection()
{
    close();
}

bool KdbConnection::open(const QString& path, Log log, QString* why)
{
    if (!database_) {
        if (!cache_)
            cache_.reset(new kvp::CCacheManager(4096, 32768, 8192, 100));
        database_.reset(new kvp::CDatabase(cache_.get(), true, false));
        cache_->Ref();
    }
    // The log lies beside the database. Without a database path there is nowhere for it:
    // ".log" alone would land in the host's working folder.
    const QString logPath = path.isEmpty() || log == Log::None ? QString() : path + QStringLiteral(".log");
    if (database_->Open(path, logPath, 0, false, true, nullptr, false, false, nullptr))
        return true;
    if (why)
        *why = database_->LastError();
    database_.reset();
    return false;
}

void KdbConnection::discardDatabase()
{
    database_.reset();
}

void KdbConnection::close()
{
    if (database_) {
        database_->Close();
        database_.reset();
    }
    cache_.reset();
}

kvp::CTable* KdbConnection::table(const QString& name) const
{
    return database_ ? database_->GetTable(name) : nullptr;
}
