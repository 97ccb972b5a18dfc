#ifndef QTX_EXPORT_EXAM_DATA_H
#define QTX_EXPORT_EXAM_DATA_H

/* The plain C interface of the exam-data export library. The host loads the
   library by name and resolves these undecorated names; every text is in the
   process's local 8-bit code page. Result texts belong to the library and stay
   valid for the life of the process; the host never frees them. */

#if defined(_WIN32)
#define QTX_CALL __cdecl
#if defined(QTX_EXPORT_BUILD)
#define QTX_API __declspec(dllexport)
#else
#define QTX_API __declspec(dllimport)
#endif
#else
#define QTX_CALL
#if defined(QTX_EXPORT_BUILD)
#define QTX_API __attribute__((visibility("default")))
#else
#define QTX_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of load. */
enum {
    QTX_LOAD_OK = 0,             /* project open */
    QTX_LOAD_NO_TEMP_FOLDER = 1, /* the temporary folder could not be created */
    QTX_LOAD_EXTRACT_FAILED = 2, /* the archive could not be extracted (missing, not an archive, corrupt, unsafe) */
    QTX_LOAD_NO_PROJECT_DB = 5,  /* no project database at the archive's root */
    QTX_LOAD_PROJECT_DB_BAD = 6  /* the project database is there but cannot be opened or read */
};

QTX_API int QTX_CALL load(const char* projectFile, const char* ignoredText);
QTX_API void QTX_CALL unload(void);

QTX_API const char* QTX_CALL getCVQALLEntType(void);
QTX_API const char* QTX_CALL getCVQALLRegion(int entTypeId);
QTX_API const char* QTX_CALL getCVQAllFloor(int entTypeId, int regionId);
QTX_API const char* QTX_CALL getCVQAllEnt(int entTypeId, int regionId, int floorId);
QTX_API const char* QTX_CALL getCVQBQWorkQty(int entTypeId, int regionId, int floorId);
QTX_API const char* QTX_CALL getCVQNormWorkQty(int entTypeId, int regionId, int floorId);
QTX_API const char* QTX_CALL getCVQReportQty(int entTypeId, int regionId, int floorId);

QTX_API const char* QTX_CALL getRBQALLEntType(void);
QTX_API const char* QTX_CALL getRBQALLRegion(int entTypeId);
QTX_API const char* QTX_CALL getRBQAllFloor(int entTypeId, int regionId);
QTX_API const char* QTX_CALL getRBQAllEnt(int entTypeId, int regionId, int floorId);
QTX_API const char* QTX_CALL getRBQExportQty(int entTypeId, int regionId, int floorId);

QTX_API const char* QTX_CALL getVersionRegionFloorInfo(void);

/* Function pointer types for hosts that resolve the exports at run time. */
typedef int(QTX_CALL* QtxLoadFn)(const char*, const char*);
typedef void(QTX_CALL* QtxUnloadFn)(void);
typedef const char*(QTX_CALL* QtxText0Fn)(void);
typedef const char*(QTX_CALL* QtxText1Fn)(int);
typedef const char*(QTX_CALL* QtxText2Fn)(int, int);
typedef const char*(QTX_CALL* QtxText3Fn)(int, int, int);

#ifdef __cplusplus
}
#endif

#endif
