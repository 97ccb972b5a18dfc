#include "ProjectPackage.h"

#include "ArchiveEntryNames.h"
#include "C7zManager.h"
#include "ITVNZipFile.h"
#include "QTXExportExamData.h"
#include "TVNException.h"
#include "kvfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <stdexcept>
#include <vector>

namespace {

// True when path lies inside folder (after resolving "." and ".." textually).
bool liesInside(const QString& path, const QString& folder)
{
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    return p.startsWith(f + QLatin1Char('/'));
}

// Releases what the archive interfaces hand out, on every way out.
struct ZipFileGuard {
    ITVNZipFile* zip;
    ~ZipFileGuard()
    {
        if (zip)
            zip->Release();
    }
};
struct ZipEntryGuard {
    ITVNZipEntry* entry;
    ~ZipEntryGuard()
    {
        if (entry)
            entry->Release();
    }
};
struct PathListGuard {
    std::vector<wchar_t*>& paths;
    ~PathListGuard()
    {
        for (wchar_t* p : paths)
            delete[] p;
        paths.clear();
    }
};

} // namespace

ProjectPackage::ProjectPackage(const QString& projectFile) : projectFile_(projectFile) {}

ProjectPackage::~ProjectPackage()
{
    database_.close();
    // Files that a service still holds open stay and go with the whole folder.
    for (const QString& path : extracted_)
        QFile::remove(path);
}

int ProjectPackage::createFolder()
{
    // Qt gives an empty path when the system temporary folder is missing; the
    // folder would then land at the file-system root.
    const QString systemTemp = QDir::tempPath();
    if (systemTemp.isEmpty() || !QFileInfo(systemTemp).isDir())
        return QTX_LOAD_NO_TEMP_FOLDER;
    temporaryFolder_ = systemTemp + QLatin1Char('/') + QUuid::createUuid().toString();
    if (!QDir().mkdir(temporaryFolder_))
        return QTX_LOAD_NO_TEMP_FOLDER;
    ownsFolder_ = true;
    return QTX_LOAD_OK;
}

bool ProjectPackage::extract()
{
    extracted_.clear();
    const QString destination = includeTrailingPathDelimiter(temporaryFolder_);
    if (isZipFile(projectFile_))
        return extractZip(projectFile_, destination);
    return extract7z(projectFile_, destination);
}

bool ProjectPackage::extractZip(const QString& file, const QString& destination)
{
    ZipFileGuard zip{createZipFile(QString())};
    try {
        zip.zip->Initialize();
        zip.zip->Open(file);
        // Each name is appended to the destination as it stands and removed again later.
        ArchiveEntryNames names;
        for (int i = 0; i < zip.zip->GetEntryCount(); ++i) {
            ZipEntryGuard entry{zip.zip->GetEntry(i)};
            if (!entry.entry || !names.admit(entry.entry->GetName()).isEmpty())
                return false;
            try {
                entry.entry->ExtractTo(destination + entry.entry->GetName());
            } catch (const TVNException&) {
                return false;
            }
            extracted_.append(destination + entry.entry->GetName());
        }
    } catch (TVNException* e) {
        delete e;
        return false;
    } catch (const TVNException&) {
        return false;
    }
    return true;
}

bool ProjectPackage::extract7z(const QString& file, const QString& destination)
{
    std::vector<wchar_t*> paths;
    PathListGuard release{paths};
    bool ok = false;
    try {
        ok = C7zManager::ExtractFiles7z(file, destination, nullptr, paths);
    } catch (const std::exception&) {
        ok = false;
    }
    for (wchar_t* p : paths) {
        const QString path = QString::fromWCharArray(p);
        // Only what lies in our folder is ours to remove later.
        if (liesInside(path, temporaryFolder_))
            extracted_.append(path);
    }
    return ok;
}

int ProjectPackage::openDatabase()
{
    const QString path = temporaryFolder_ + QStringLiteral("/ProjectData.KDB");
    if (!fileExists(path)) {
        database_.discardDatabase();
        return QTX_LOAD_NO_PROJECT_DB;
    }
    if (!database_.open(path))
        throw std::runtime_error("open db failed!\n");
    return QTX_LOAD_OK;
}

QString ProjectPackage::findExtractedFile(const QString& fileName)
{
    for (const QString& path : extracted_) {
        if (fileNameOf(path) == fileName) {
            found_.insert(fileName, path);
            return path;
        }
    }
    return found_.value(fileName);
}

QString ProjectPackage::fileNameOf(const QString& path)
{
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}
