#include "ExportLibrary.h"

#include <QDir>

namespace {
template <typename Fn>
bool resolveInto(void* address, const char* name, Fn& fn, QString* missing)
{
    fn = reinterpret_cast<Fn>(address);
    if (!fn && missing->isEmpty())
        *missing = QString::fromLatin1(name);
    return fn != nullptr;
}
} // namespace

#ifdef _WIN32

void* ExportLibrary::resolve(const char* name)
{
    // Null before a module is loaded, which resolveInto treats like a missing export.
    return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
}

static bool loadModule(const QString& nameOrPath, HMODULE* module, QString* fileName, QString* error)
{
    // A bare name is searched for as Windows does (the program's folder first). A path
    // is written the Windows way, and the DLLs the library needs are then looked for
    // beside it rather than beside this program.
    const QString native = QString(nameOrPath).replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Tested after the slashes were turned, so "lib/x" counts as a path and "x" as a bare name.
    const bool isPath = native.contains(QLatin1Char('\\'));
    *module = LoadLibraryExW(reinterpret_cast<const wchar_t*>(native.utf16()), nullptr,
                             isPath ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (!*module) {
        if (error)
            *error = QStringLiteral("LoadLibrary(\"%1\") failed with error %2").arg(native).arg(GetLastError());
        return false;
    }
    wchar_t path[MAX_PATH * 4];
    // The returned length excludes the terminator and is passed on, so exactly that many
    // characters are copied.
    const DWORD n = GetModuleFileNameW(*module, path, sizeof path / sizeof path[0]);
    *fileName = QString::fromWCharArray(path, static_cast<int>(n));
    return true;
}

#else

void* ExportLibrary::resolve(const char* name)
{
    return reinterpret_cast<void*>(library_.resolve(name));
}

#endif

QString ExportLibrary::besideProgram(const QString& programDir)
{
    // Without prefix or suffix, which the loader adds for the platform.
    return QDir(programDir).filePath(QStringLiteral("QTXExportExamData"));
}

bool ExportLibrary::open(const QString& nameOrPath, QString* error)
{
#ifdef _WIN32
    if (!loadModule(nameOrPath, &module_, &fileName_, error))
        return false;
    // The file really loaded, so the message about a missing export names that rather than what
    // was asked for.
    const QString fileName = fileName_;
#else
    library_.setFileName(nameOrPath);
    if (!library_.load()) {
        if (error)
            *error = library_.errorString();
        return false;
    }
    const QString fileName = library_.fileName();
#endif
    QString missing;
    // The single results are not needed, as an empty missing at the end means that every lookup
    // succeeded.
    resolveInto(resolve("load"), "load", load, &missing);
    resolveInto(resolve("unload"), "unload", unload, &missing);
    resolveInto(resolve("getCVQALLEntType"), "getCVQALLEntType", getCVQALLEntType, &missing);
    resolveInto(resolve("getCVQALLRegion"), "getCVQALLRegion", getCVQALLRegion, &missing);
    resolveInto(resolve("getCVQAllFloor"), "getCVQAllFloor", getCVQAllFloor, &missing);
    resolveInto(resolve("getCVQAllEnt"), "getCVQAllEnt", getCVQAllEnt, &missing);
    resolveInto(resolve("getCVQBQWorkQty"), "getCVQBQWorkQty", getCVQBQWorkQty, &missing);
    resolveInto(resolve("getCVQNormWorkQty"), "getCVQNormWorkQty", getCVQNormWorkQty, &missing);
    resolveInto(resolve("getCVQReportQty"), "getCVQReportQty", getCVQReportQty, &missing);
    resolveInto(resolve("getRBQALLEntType"), "getRBQALLEntType", getRBQALLEntType, &missing);
    resolveInto(resolve("getRBQALLRegion"), "getRBQALLRegion", getRBQALLRegion, &missing);
    resolveInto(resolve("getRBQAllFloor"), "getRBQAllFloor", getRBQAllFloor, &missing);
    resolveInto(resolve("getRBQAllEnt"), "getRBQAllEnt", getRBQAllEnt, &missing);
    resolveInto(resolve("getRBQExportQty"), "getRBQExportQty", getRBQExportQty, &missing);
    resolveInto(resolve("getVersionRegionFloorInfo"), "getVersionRegionFloorInfo", getVersionRegionFloorInfo, &missing);
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 has no export \"%2\"").arg(fileName, missing);
        return false;
    }
    return true;
}
