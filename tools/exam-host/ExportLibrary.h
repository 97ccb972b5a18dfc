#ifndef EXAM_HOST_EXPORT_LIBRARY_H
#define EXAM_HOST_EXPORT_LIBRARY_H

#include "QTXExportExamData.h"

#include <QString>

#ifdef _WIN32
#include <windows.h>
#else
#include <QLibrary>
#endif

// The export library as a host sees it: loaded by name at run time, every export
// resolved by its undecorated name (LoadLibrary and GetProcAddress on Windows, as the
// exam host does). The library stays loaded for the life of the process, since the
// texts it handed out live in its allocations.
class ExportLibrary {
public:
    ExportLibrary() = default;
    ExportLibrary(const ExportLibrary&) = delete;
    ExportLibrary& operator=(const ExportLibrary&) = delete;

    // nameOrPath: a library name ("QTXExportExamData") or a path with or without
    // the platform's prefix and suffix. Returns false with a reason when the library
    // or one of its exports is missing.
    bool open(const QString& nameOrPath, QString* error);

    // The library's name beside a program: where a host keeps it.
    static QString besideProgram(const QString& programDir);

    QtxLoadFn load = nullptr;
    QtxUnloadFn unload = nullptr;
    QtxText0Fn getCVQALLEntType = nullptr;
    QtxText1Fn getCVQALLRegion = nullptr;
    QtxText2Fn getCVQAllFloor = nullptr;
    QtxText3Fn getCVQAllEnt = nullptr;
    QtxText3Fn getCVQBQWorkQty = nullptr;
    QtxText3Fn getCVQNormWorkQty = nullptr;
    QtxText3Fn getCVQReportQty = nullptr;
    QtxText0Fn getRBQALLEntType = nullptr;
    QtxText1Fn getRBQALLRegion = nullptr;
    QtxText2Fn getRBQAllFloor = nullptr;
    QtxText3Fn getRBQAllEnt = nullptr;
    QtxText3Fn getRBQExportQty = nullptr;
    QtxText0Fn getVersionRegionFloorInfo = nullptr;

private:
    void* resolve(const char* name);

#ifdef _WIN32
    HMODULE module_ = nullptr;
    QString fileName_;
#else
    QLibrary library_;
#endif
};

#endif
