#ifndef QTX_EARLY_SERVICES_H
#define QTX_EARLY_SERVICES_H

#include "ArrivalSession.h"

#include <QString>
#include <future>
#include <memory>

class QTXCVQDataService;
class QTXRBQDataService;

// The two services built on their databases while the archive is still being extracted, so
// that reading overlaps the extraction. The extraction itself is untouched (every entry
// check, bound and refusal as before), and a service built early is kept only when it read
// exactly what a build after the extraction would read: otherwise it goes, and the caller
// builds that service then, so every result and every failure is the one of a load done step
// by step.
class EarlyServices {
public:
    // Watches the extraction into folder: once the project database there is complete, reads
    // its version, and builds each service on a thread of its own as soon as the first file
    // of its database's name has begun to arrive. Returns once both are started or the
    // extraction is over.
    EarlyServices(kvp::ArrivalSession& arrivals, const QString& folder);
    // Gives up whatever still runs (unless take came first) and waits for it.
    ~EarlyServices();
    EarlyServices(const EarlyServices&) = delete;
    EarlyServices& operator=(const EarlyServices&) = delete;

    // The load ends without its services: what still reads stops as soon as it can.
    void abandon();

    // After the extraction, and the project database opened: the services built early that
    // a build now would make alike (same version; the file the package names for their
    // database, arrived once, complete and at the size it was read at; neither it nor its
    // log written again; a database that passes the full check of an open). The others are
    // left null for the caller to build.
    void take(const QString& version, const QString& barFile, const QString& quantityFile,
              std::unique_ptr<QTXRBQDataService>& rebar, std::unique_ptr<QTXCVQDataService>& civil);

private:
    // One service's database: where it arrived, the service built on it, and the full check
    // of the complete file, run as soon as it is complete.
    template <typename Service>
    struct Start {
        QString path;
        QString key;
        std::future<std::unique_ptr<Service>> service;
        std::future<bool> checked;
    };

    template <typename Service>
    void startIfBegun(Start<Service>& start, const QString& fileName, const kvp::ArrivalSession::Snapshot& now);
    // Whether the service built early is kept as the one for the database at path.
    template <typename Service>
    bool keep(Start<Service>& start, const QString& path, std::unique_ptr<Service>& out);

    kvp::ArrivalSession& arrivals_;
    bool versionRead_ = false;
    bool taken_ = false;
    QString version_;
    Start<QTXRBQDataService> rebar_;
    Start<QTXCVQDataService> civil_;
};

#endif
