// The C exports. Every body runs inside one barrier: no exception ever reaches the
// host, which could not handle one. And every call runs alone: a host is meant to call
// from one thread at a time, but one that does not must not crash through us.
#include "QTXExportExamData.h"

#include "ExamDataExporter.h"
#include "HostText.h"
#include "ProjectDatabaseQueries.h"
#include "ProjectPackage.h"
#include "QTXCVQDataService.h"
#include "QTXRBQDataService.h"
#include "removeFolderTree.h"

#include <mutex>

namespace {

// Held for the whole of every export call: the project database's reading is not safe
// from two threads, unload destroys what the getters read, and the exporter is created on
// the first call. One lock, so load and unload never run beside a getter.
std::mutex g_callLock;

template <typename Fn>
const char* answer(Fn compute)
{
    const std::lock_guard<std::mutex> alone(g_callLock);
    try {
        return toHostText(compute());
    } catch (...) {
        try {
            return toHostText(QString());
        } catch (...) {
            // Out of memory even for one byte: a constant empty text is all that is left.
            static const char empty[] = "";
            return empty;
        }
    }
}

// Fetched afresh for each use, because unload destroys the exporter instance and a kept pointer
// could dangle. The result may be null, so callers test it first.
const QTXCVQDataService* civil()
{
    return ExamDataExporter::Instance().civilService();
}

// Same rules as civil(): may be null, and is not to be kept across calls.
const QTXRBQDataService* rebar()
{
    return ExamDataExporter::Instance().rebarService();
}

} // namespace

extern "C" {

QTX_API int QTX_CALL load(const char* projectFile, const char* ignoredText)
{
    const std::lock_guard<std::mutex> alone(g_callLock);
    try {
        const QString file = fromHostText(projectFile);
        (void)fromHostText(ignoredText);
        return ExamDataExporter::Instance().load(file);
    } catch (...) {
        return QTX_LOAD_PROJECT_DB_BAD;
    }
}

QTX_API void QTX_CALL unload(void)
{
    const std::lock_guard<std::mutex> alone(g_callLock);
    try {
        const QString folder = ExamDataExporter::Instance().releaseProject();
        ExamDataExporter::destroyInstance();
        if (!folder.isEmpty())
            removeFolderTree(folder);
    } catch (...) {
    }
}

QTX_API const char* QTX_CALL getCVQALLEntType(void)
{
    return answer([] { return civil() ? civil()->entTypeListing() : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getCVQALLRegion(int entTypeId)
{
    return answer([=] { return civil() ? civil()->regionListing(entTypeId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getCVQAllFloor(int entTypeId, int regionId)
{
    return answer([=] { return civil() ? civil()->floorListing(entTypeId, regionId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getCVQAllEnt(int entTypeId, int regionId, int floorId)
{
    return answer([=] { return civil() ? civil()->elementListing(entTypeId, regionId, floorId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getCVQBQWorkQty(int entTypeId, int regionId, int floorId)
{
    return answer([=] { return civil() ? civil()->getCVQBQWorkQty(entTypeId, regionId, floorId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getCVQNormWorkQty(int entTypeId, int regionId, int floorId)
{
    return answer([=] { return civil() ? civil()->getCVQNormWorkQty(entTypeId, regionId, floorId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getCVQReportQty(int entTypeId, int regionId, int floorId)
{
    return answer([=] { return civil() ? civil()->getCVQReportQty(entTypeId, regionId, floorId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getRBQALLEntType(void)
{
    return answer([] { return rebar() ? rebar()->entTypeListing() : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getRBQALLRegion(int entTypeId)
{
    return answer([=] { return rebar() ? rebar()->regionListing(entTypeId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getRBQAllFloor(int entTypeId, int regionId)
{
    return answer([=] { return rebar() ? rebar()->floorListing(entTypeId, regionId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getRBQAllEnt(int entTypeId, int regionId, int floorId)
{
    return answer([=] { return rebar() ? rebar()->elementListing(entTypeId, regionId, floorId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getRBQExportQty(int entTypeId, int regionId, int floorId)
{
    return answer([=] { return rebar() ? rebar()->getRBQExportQty(entTypeId, regionId, floorId) : JsonAnswer(); });
}

QTX_API const char* QTX_CALL getVersionRegionFloorInfo(void)
{
    return answer([] {
        const ProjectPackage* package = ExamDataExporter::Instance().package();
        return package && package->projectDatabase() ? versionRegionFloorInfo(package->projectDatabase()) : QString();
    });
}
}
