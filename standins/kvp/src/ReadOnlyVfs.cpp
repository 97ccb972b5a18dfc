#include "ReadOnlyVfs.h"

#include "Arrivals.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kvp {

namespace {

// Our file: the platform layer's file lies right behind it, in the room SQLite gives us.
struct File {
    sqlite3_file base;
    sqlite3_file* below;
#ifdef _WIN32
    HANDLE handle = nullptr; // the platform file's own handle; null when it would not tell
#endif
    std::shared_ptr<Arrival> arrival; // while an extraction writes the file
};

constexpr int kFileRoom = static_cast<int>((sizeof(File) + 15) / 16 * 16);

sqlite3_vfs* platform()
{
    static sqlite3_vfs* const vfs = [] {
#ifdef _WIN32
        sqlite3_vfs* found = sqlite3_vfs_find("win32-none");
#else
        sqlite3_vfs* found = sqlite3_vfs_find("unix-none");
#endif
        return found;
    }();
    return vfs;
}

sqlite3_file* below(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->below;
}

int fileClose(sqlite3_file* file)
{
    sqlite3_file* f = below(file);
    const int rc = f->pMethods ? f->pMethods->xClose(f) : SQLITE_OK;
    reinterpret_cast<File*>(file)->~File();
    return rc;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    // Bytes not yet written are waited for; none ever come once the writing failed.
    if (const Arrival* arrival = reinterpret_cast<File*>(file)->arrival.get())
        if (!Arrivals::waitFor(*arrival, offset + amount))
            return SQLITE_IOERR_READ;
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<File*>(file)->handle;
    if (handle) {
        LARGE_INTEGER at;
        at.QuadPart = offset;
        if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN))
            return SQLITE_IOERR_READ;
        char* out = static_cast<char*>(buffer);
        DWORD got = 0;
        int done = 0;
        while (done < amount) {
            if (!ReadFile(handle, out + done, static_cast<DWORD>(amount - done), &got, nullptr))
                return SQLITE_IOERR_READ;
            if (got == 0)
                break;
            done += static_cast<int>(got);
        }
        if (done < amount) {
            // SQLite's rule for a read past the end: the rest of the buffer is zeros.
            std::memset(out + done, 0, static_cast<std::size_t>(amount - done));
            return SQLITE_IOERR_SHORT_READ;
        }
        return SQLITE_OK;
    }
#endif
    sqlite3_file* f = below(file);
    return f->pMethods->xRead(f, buffer, amount, offset);
}

// The rest is the platform layer's.
int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xWrite(f, data, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xTruncate(f, size);
}
int fileSync(sqlite3_file* file, int flags)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xSync(f, flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    // While it arrives, the file has the size its archive declares (or, when it declares
    // none, the size it ends with).
    if (const Arrival* arrival = reinterpret_cast<File*>(file)->arrival.get()) {
        if (Arrivals::arriving(*arrival) && arrival->expectedSize >= 0) {
            *size = arrival->expectedSize;
            return SQLITE_OK;
        }
        if (!Arrivals::waitFor(*arrival, INT64_MAX))
            return SQLITE_IOERR_FSTAT;
    }
    sqlite3_file* f = below(file);
    return f->pMethods->xFileSize(f, size);
}
int fileLock(sqlite3_file* file, int level)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xLock(f, level);
}
int fileUnlock(sqlite3_file* file, int level)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xUnlock(f, level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xCheckReservedLock(f, out);
}
int fileControl(sqlite3_file* file, int op, void* arg)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xFileControl(f, op, arg);
}
int fileSectorSize(sqlite3_file* file)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xSectorSize(f);
}
int fileDeviceCharacteristics(sqlite3_file* file)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xDeviceCharacteristics(f);
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xShmMap(f, region, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xShmLock(f, offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file)
{
    sqlite3_file* f = below(file);
    f->pMethods->xShmBarrier(f);
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xShmUnmap(f, deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xFetch(f, offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* at)
{
    sqlite3_file* f = below(file);
    return f->pMethods->xUnfetch(f, offset, at);
}

// One table per version of the platform file's methods: SQLite asks only for what the
// version offers.
const sqlite3_io_methods& methodsOf(int version)
{
    static const sqlite3_io_methods tables[3] = {
        {1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
         fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {2, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
         fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock,
         fileShmBarrier, fileShmUnmap, nullptr, nullptr},
        {3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
         fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, fileShmMap, fileShmLock,
         fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch},
    };
    return tables[version >= 3 ? 2 : (version == 2 ? 1 : 0)];
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = new (file) File();
    f->base.pMethods = nullptr;
    f->below = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kFileRoom);
    f->below->pMethods = nullptr;
    const int rc = platform()->xOpen(platform(), name, f->below, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed open.
    if (!f->below->pMethods) {
        f->~File();
        return rc;
    }
    if (name && (flags & SQLITE_OPEN_MAIN_DB))
        f->arrival = Arrivals::findByKey(QString::fromUtf8(name));
    f->base.pMethods = &methodsOf(f->below->pMethods->iVersion);
#ifdef _WIN32
    HANDLE handle = nullptr;
    if (rc == SQLITE_OK
        && f->below->pMethods->xFileControl(f->below, SQLITE_FCNTL_WIN32_GET_HANDLE, &handle) == SQLITE_OK
        && handle != INVALID_HANDLE_VALUE)
        f->handle = handle;
#endif
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return platform()->xDelete(platform(), name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return platform()->xAccess(platform(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return platform()->xFullPathname(platform(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name)
{
    return platform()->xDlOpen(platform(), name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out)
{
    platform()->xDlError(platform(), size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return platform()->xDlSym(platform(), library, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* library)
{
    platform()->xDlClose(platform(), library);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out)
{
    return platform()->xRandomness(platform(), size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds)
{
    return platform()->xSleep(platform(), microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out)
{
    return platform()->xCurrentTime(platform(), out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out)
{
    return platform()->xGetLastError ? platform()->xGetLastError(platform(), size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    if (platform()->iVersion >= 2 && platform()->xCurrentTimeInt64)
        return platform()->xCurrentTimeInt64(platform(), out);
    double days = 0;
    const int rc = platform()->xCurrentTime(platform(), &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

constexpr const char* kName = "kvp-readonly";

} // namespace

QString ReadOnlyVfs::fullPathOf(const QString& path)
{
    sqlite3_vfs* vfs = platform();
    if (!vfs)
        vfs = sqlite3_vfs_find(nullptr);
    std::vector<char> full(std::size_t(vfs->mxPathname) + 1, '\0');
    if (vfs->xFullPathname(vfs, path.toUtf8().constData(), vfs->mxPathname + 1, full.data()) != SQLITE_OK)
        return path;
    return QString::fromUtf8(full.data());
}

const char* ReadOnlyVfs::name()
{
    static const bool registered = [] {
        sqlite3_vfs* below = platform();
        if (!below)
            return false;
        static sqlite3_vfs vfs;
        std::memset(&vfs, 0, sizeof vfs);
        vfs.iVersion = 2;
        vfs.szOsFile = kFileRoom + below->szOsFile;
        vfs.mxPathname = below->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = vfsOpen;
        vfs.xDelete = vfsDelete;
        vfs.xAccess = vfsAccess;
        vfs.xFullPathname = vfsFullPathname;
        vfs.xDlOpen = vfsDlOpen;
        vfs.xDlError = vfsDlError;
        vfs.xDlSym = vfsDlSym;
        vfs.xDlClose = vfsDlClose;
        vfs.xRandomness = vfsRandomness;
        vfs.xSleep = vfsSleep;
        vfs.xCurrentTime = vfsCurrentTime;
        vfs.xGetLastError = vfsGetLastError;
        vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? kName : nullptr;
}

} // namespace kvp
