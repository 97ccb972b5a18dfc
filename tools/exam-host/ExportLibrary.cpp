#include "ExportLibrary.h"

#include <QDir>

namespace {
template <typename Fn>
bool resolveInto(QLibrary& lib, const char* name, Fn& fn, QString* missing)
{
    fn = reinterpret_cast<Fn>(lib.resolve(name));
    if (!fn && missing->isEmpty())
        *missing = QString::fromLatin1(name);
    return fn != nullptr;
}
}

QString ExportLibrary::besideProgram(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("QTXExportExamData"));
}

bool ExportLibrary::open(const QString& nameOrPath, QString* error)
{
    library_.setFileName(nameOrPath);
    if (!library_.load()) {
        if (error)
            *error = library_.errorString();
        return false;
    }
    QString missing;
    resolveInto(library_, "load", load, &missing);
    resolveInto(library_, "unload", unload, &missing);
    resolveInto(library_, "getCVQALLEntType", getCVQALLEntType, &missing);
    resolveInto(library_, "getCVQALLRegion", getCVQALLRegion, &missing);
    resolveInto(library_, "getCVQAllFloor", getCVQAllFloor, &missing);
    resolveInto(library_, "getCVQAllEnt", getCVQAllEnt, &missing);
    resolveInto(library_, "getCVQBQWorkQty", getCVQBQWorkQty, &missing);
    resolveInto(library_, "getCVQNormWorkQty", getCVQNormWorkQty, &missing);
    resolveInto(library_, "getCVQReportQty", getCVQReportQty, &missing);
    resolveInto(library_, "getRBQALLEntType", getRBQALLEntType, &missing);
    resolveInto(library_, "getRBQALLRegion", getRBQALLRegion, &missing);
    resolveInto(library_, "getRBQAllFloor", getRBQAllFloor, &missing);
    resolveInto(library_, "getRBQAllEnt", getRBQAllEnt, &missing);
    resolveInto(library_, "getRBQExportQty", getRBQExportQty, &missing);
    resolveInto(library_, "getVersionRegionFloorInfo", getVersionRegionFloorInfo, &missing);
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 has no export \"%2\"").arg(library_.fileName(), missing);
        return false;
    }
    return true;
}
