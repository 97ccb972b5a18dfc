#include "EarlyServices.h"

#include "ArrivalSession.h"
#include "BackgroundTask.h"
#include "KdbConnection.h"
#include "ProjectDatabaseQueries.h"
#include "ProjectPackage.h"
#include "QTXCVQDataService.h"
#include "QTXRBQDataService.h"

namespace {

using Snapshot = kvp::ArrivalSession::Snapshot;
using State = kvp::ArrivalSession::State;

// Whether the database at path passes the full check of an open, made once it is complete.
// No log: the folder stays as a load step by step leaves it.
bool passesOpen(const QString& path)
{
    KdbConnection check;
    return check.open(path, KdbConnection::Log::None);
}

} // namespace

EarlyServices::EarlyServices(kvp::ArrivalSession& arrivals, const QString& folder) : arrivals_(arrivals)
{
    const QString projectKey = kvp::ArrivalSession::keyOf(folder + QStringLiteral("/ProjectData.KDB"));
    bool gaveUp = false;
    for (;;) {
        const Snapshot s = arrivals_.snapshot();
        if (!versionRead_) {
            for (const auto& file : s.files) {
                if (file.key != projectKey)
                    continue;
                if (file.state == State::Failed) {
                    gaveUp = true;
                } else if (file.state == State::Complete) {
                    try {
                        KdbConnection project;
                        if (project.open(file.path, KdbConnection::Log::None)) {
                            version_ = readProjectVersion(project.database());
                            versionRead_ = true;
                        } else {
                            gaveUp = true;
                        }
                    } catch (...) {
                        gaveUp = true;
                    }
                }
                break;
            }
        }
        if (versionRead_) {
            startIfBegun(rebar_, QStringLiteral("BarInfoData.KDB"), s);
            startIfBegun(civil_, QStringLiteral("Quantity.KDB"), s);
        }
        if (gaveUp || s.finished || (rebar_.service.valid() && civil_.service.valid()))
            return;
        arrivals_.waitForChange(s.changes);
    }
}

EarlyServices::~EarlyServices()
{
    // After take the files stay readable: the project database is read by a getter.
    if (!taken_)
        abandon();
    // The futures wait for their threads as they go.
}

void EarlyServices::abandon()
{
    arrivals_.abandon();
}

template <typename Service>
void EarlyServices::startIfBegun(Start<Service>& start, const QString& fileName, const Snapshot& now)
{
    if (start.service.valid())
        return;
    for (const auto& file : now.files) {
        if (ProjectPackage::fileNameOf(file.path) != fileName)
            continue;
        start.path = file.path;
        start.key = file.key;
        const QString path = file.path, version = version_;
        start.service = BackgroundTask::start([path, version] {
            int status = 0;
            return std::unique_ptr<Service>(new Service(path, version, status));
        });
        // The full check of the database's pages, once the extraction is over (and so the file
        // as complete as it gets), beside what the service still reads.
        kvp::ArrivalSession& arrivals = arrivals_;
        start.checked = BackgroundTask::start([&arrivals, path] {
            for (;;) {
                const Snapshot s = arrivals.snapshot();
                if (s.finished)
                    return passesOpen(path);
                arrivals.waitForChange(s.changes);
            }
        });
        return;
    }
}

template <typename Service>
bool EarlyServices::keep(Start<Service>& start, const QString& path, std::unique_ptr<Service>& out)
{
    if (!start.service.valid())
        return false;
    std::unique_ptr<Service> service;
    bool checked = false;
    try {
        service = start.service.get();
        checked = start.checked.get();
    } catch (...) {
        return false; // built again, step by step, whatever it throws then
    }
    if (!checked || start.path != path)
        return false;
    // The file arrived once, completely, at the size it was read at, and nothing was written
    // over it or its log afterwards.
    const QString logKey = start.key + QStringLiteral(".log");
    int arrivals = 0;
    for (const auto& file : arrivals_.snapshot().files) {
        if (file.key == logKey)
            return false;
        if (file.key != start.key)
            continue;
        if (++arrivals > 1 || file.state != State::Complete
            || (file.expectedSize >= 0 && file.written != file.expectedSize))
            return false;
    }
    if (arrivals != 1)
        return false;
    out = std::move(service);
    return true;
}

void EarlyServices::take(const QString& version, const QString& barFile, const QString& quantityFile,
                         std::unique_ptr<QTXRBQDataService>& rebar, std::unique_ptr<QTXCVQDataService>& civil)
{
    taken_ = true;
    const bool sameVersion = versionRead_ && version_ == version;
    if (!keep(rebar_, barFile, rebar) || !sameVersion)
        rebar.reset();
    if (!keep(civil_, quantityFile, civil) || !sameVersion)
        civil.reset();
}
