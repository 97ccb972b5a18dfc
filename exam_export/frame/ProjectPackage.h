#ifndef QTX_PROJECT_PACKAGE_H
#define QTX_PROJECT_PACKAGE_H

#include "KdbConnection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace kvp {
class CDatabase;
}

// One project archive extracted into a fresh temporary folder, with its project
// database open. Destruction closes the database and removes the files it
// extracted; the folder itself is removed by whoever owns the package's lifetime.
class ProjectPackage {
public:
    explicit ProjectPackage(const QString& projectFile);
    ~ProjectPackage();
    ProjectPackage(const ProjectPackage&) = delete;
    ProjectPackage& operator=(const ProjectPackage&) = delete;

    // Opening the package takes three steps, in this order (the exporter may read what
    // arrives while the second runs).
    // 1. The fresh temporary folder: QTX_LOAD_OK, or QTX_LOAD_NO_TEMP_FOLDER.
    int createFolder();
    // 2. Extracts the archive into it; false when it cannot (missing, no archive, corrupt,
    // or holding unsafe entries: QTX_LOAD_EXTRACT_FAILED).
    bool extract();
    // 3. Opens the project database: QTX_LOAD_OK, or QTX_LOAD_NO_PROJECT_DB when there is
    // no "ProjectData.KDB" at the archive's root. Throws std::runtime_error
    // "open db failed!\n" when that database is there but cannot be opened.
    int openDatabase();

    // The first extracted file, in extraction order, whose name (fileNameOf) is exactly
    // fileName; empty when none is.
    QString findExtractedFile(const QString& fileName);
    // The part of path after its last separator, either one: the name the package finds
    // an extracted file by.
    static QString fileNameOf(const QString& path);

    kvp::CDatabase* projectDatabase() const { return database_.database(); }
    QString temporaryFolder() const { return temporaryFolder_; }
    // True when createFolder made the temporary folder (so it is this package's).
    bool ownsTemporaryFolder() const { return ownsFolder_; }

private:
    bool extractZip(const QString& file, const QString& destination);
    bool extract7z(const QString& file, const QString& destination);

    QString projectFile_;
    QString temporaryFolder_;
    bool ownsFolder_ = false;
    QStringList extracted_;
    QHash<QString, QString> found_;
    KdbConnection database_;
};

#endif
