#ifndef QTX_EXAM_DATA_EXPORTER_H
#define QTX_EXAM_DATA_EXPORTER_H

#include <QString>
#include <memory>

class EarlyServices;
class ProjectPackage;
class QTXCVQDataService;
class QTXRBQDataService;

// The process-wide object behind the exports: owns the open project package and
// the two data services. Created on the first export call, destroyed by unload.
class ExamDataExporter {
public:
    static ExamDataExporter& Instance();
    // Destroys the exporter (releasing whatever it holds); the next call of
    // Instance() creates a fresh one.
    static void destroyInstance();

    ~ExamDataExporter();
    ExamDataExporter(const ExamDataExporter&) = delete;
    ExamDataExporter& operator=(const ExamDataExporter&) = delete;

    // Opens a project; returns the result code of the load export. A project
    // that is still open is released first, folder included.
    int load(const QString& projectFile);

    // Releases the package and both services, in that order, and returns the
    // temporary folder that the package had, for the caller to remove once
    // everything holding files in it is gone. Empty when no package was open.
    QString releaseProject();

    const ProjectPackage* package() const { return package_.get(); }
    const QTXCVQDataService* civilService() const { return civil_.get(); }
    const QTXRBQDataService* rebarService() const { return rebar_.get(); }

private:
    ExamDataExporter();
    void discardProject();
    // Reads the project version and puts the services in place: those built early, when
    // early keeps them, and the others built now.
    void buildServices(EarlyServices* early);

    std::unique_ptr<ProjectPackage> package_;
    std::unique_ptr<QTXRBQDataService> rebar_;
    std::unique_ptr<QTXCVQDataService> civil_;
};

#endif
