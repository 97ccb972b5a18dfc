#include "ExamDataExporter.h"

#include "ArrivalSession.h"
#include "BackgroundTask.h"
#include "EarlyServices.h"
#include "ProjectDatabaseQueries.h"
#include "ProjectPackage.h"
#include "QTXCVQDataService.h"
#include "QTXExportExamData.h"
#include "QTXRBQDataService.h"
#include "removeFolderTree.h"

#include <chrono>
#include <future>
#include <stdexcept>

namespace {
ExamDataExporter* g_exporter = nullptr;
}

ExamDataExporter& ExamDataExporter::Instance()
{
    if (!g_exporter)
        g_exporter = new ExamDataExporter();
    return *g_exporter;
}

void ExamDataExporter::destroyInstance()
{
    delete g_exporter;
    g_exporter = nullptr;
}

ExamDataExporter::ExamDataExporter() = default;

ExamDataExporter::~ExamDataExporter()
{
    discardProject();
}

QString ExamDataExporter::releaseProject()
{
    const QString folder = package_ ? package_->temporaryFolder() : QString();
    // The package goes first and removes the files it extracted; the databases the
    // services still hold open survive that and go with the whole folder.
    package_.reset();
    rebar_.reset();
    civil_.reset();
    return folder;
}

void ExamDataExporter::discardProject()
{
    const QString folder = releaseProject();
    if (!folder.isEmpty())
        removeFolderTree(folder);
}

int ExamDataExporter::load(const QString& projectFile)
{
    // A host that loads again without unload would otherwise leave the earlier
    // project's objects and its extracted folder behind for good.
    discardProject();

    try {
        package_.reset(new ProjectPackage(projectFile));
        int code = package_->createFolder();
        if (code == QTX_LOAD_OK) {
            // The archive is extracted on a thread of its own, and the services start reading
            // their databases while they arrive; what they built counts only where it is what
            // they would build now (EarlyServices), so the result is the one of these steps
            // taken one after the other.
            kvp::ArrivalSession arrivals(package_->temporaryFolder());
            auto extraction = BackgroundTask::start([this, &arrivals] {
                struct Finish {
                    kvp::ArrivalSession& arrivals;
                    ~Finish() { arrivals.finish(); }
                } finish{arrivals};
                return package_->extract();
            });
            // Without a thread of its own the extraction runs only when asked for its result.
            std::unique_ptr<EarlyServices> early;
            if (extraction.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
                early.reset(new EarlyServices(arrivals, package_->temporaryFolder()));
            try {
                code = extraction.get() ? package_->openDatabase() : QTX_LOAD_EXTRACT_FAILED;
            } catch (const std::exception&) {
                // The project database is there but the database library refuses it.
                code = QTX_LOAD_PROJECT_DB_BAD;
            }
            if (code == QTX_LOAD_OK) {
                buildServices(early.get());
                return QTX_LOAD_OK;
            }
            if (early)
                early->abandon();
        }
        // Nobody can reach this folder any more: take it away unless it was never ours
        // (creating it failed).
        const QString folder = package_->ownsTemporaryFolder() ? package_->temporaryFolder() : QString();
        package_.reset();
        if (!folder.isEmpty())
            removeFolderTree(folder);
        return code;
    } catch (...) {
        // Reading the project database failed after it opened: no half-open project.
        discardProject();
        return QTX_LOAD_PROJECT_DB_BAD;
    }
}

void ExamDataExporter::buildServices(EarlyServices* early)
{
    const QString version = readProjectVersion(package_->projectDatabase());

    // The services answer as an empty project would when their database cannot be opened;
    // callers rely on load succeeding all the same, so the statuses are not turned into
    // result codes.
    const QString barFile = package_->findExtractedFile(QStringLiteral("BarInfoData.KDB"));
    const QString quantityFile = package_->findExtractedFile(QStringLiteral("Quantity.KDB"));
    if (early)
        early->take(version, barFile, quantityFile, rebar_, civil_);
    // What was not built early is built now. The two services read different files and share
    // nothing: the rebar service loads on a thread of its own while the civil service loads here.
    std::future<std::unique_ptr<QTXRBQDataService>> rebar;
    if (!rebar_)
        rebar = BackgroundTask::start([&barFile, &version] {
            int status = 0;
            return std::unique_ptr<QTXRBQDataService>(new QTXRBQDataService(barFile, version, status));
        });
    if (!civil_) {
        int status = 0;
        civil_.reset(new QTXCVQDataService(quantityFile, version, status));
    }
    if (rebar.valid())
        rebar_ = rebar.get();
}
