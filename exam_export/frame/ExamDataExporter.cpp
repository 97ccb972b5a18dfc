#include "ExamDataExporter.h"

#include "BackgroundTask.h"
#include "ProjectDatabaseQueries.h"
#include "ProjectPackage.h"
#include "QTXCVQDataService.h"
#include "QTXExportExamData.h"
#include "QTXRBQDataService.h"
#include "removeFolderTree.h"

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
        int code = QTX_LOAD_OK;
        try {
            code = package_->openPackage();
        } catch (const std::exception&) {
            // The project database is there but the database library refuses it.
            code = QTX_LOAD_PROJECT_DB_BAD;
        }
        if (code != QTX_LOAD_OK) {
            // Nobody can reach this folder any more: take it away unless it was
            // never ours (creating it failed).
            const QString folder = package_->ownsTemporaryFolder() ? package_->temporaryFolder() : QString();
            package_.reset();
            if (!folder.isEmpty())
                removeFolderTree(folder);
            return code;
        }

        const QString version = readProjectVersion(package_->projectDatabase());

        // The services answer as an empty project would when their database cannot
        // be opened; callers rely on load succeeding all the same, so the statuses
        // are not turned into result codes.
        // The two services read different files and share nothing: the rebar service
        // loads on a thread of its own while the civil service loads here.
        const QString barFile = package_->findExtractedFile(QStringLiteral("BarInfoData.KDB"));
        const QString quantityFile = package_->findExtractedFile(QStringLiteral("Quantity.KDB"));
        int rebarStatus = 0;
        auto rebar = BackgroundTask::start([&barFile, &version, &rebarStatus] {
            return std::unique_ptr<QTXRBQDataService>(new QTXRBQDataService(barFile, version, rebarStatus));
        });
        int civilStatus = 0;
        civil_.reset(new QTXCVQDataService(quantityFile, version, civilStatus));
        rebar_ = rebar.get();
        return QTX_LOAD_OK;
    } catch (...) {
        // Reading the project database failed after it opened: no half-open project.
        discardProject();
        return QTX_LOAD_PROJECT_DB_BAD;
    }
}
