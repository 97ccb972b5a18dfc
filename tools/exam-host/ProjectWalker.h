#ifndef EXAM_HOST_PROJECT_WALKER_H
#define EXAM_HOST_PROJECT_WALKER_H

#include <QString>
#include <QTextStream>
#include <QVariantList>

class ExportLibrary;

// Drives the export library as the exam host does: load one project, walk every
// entity type, region and floor of both services through the listings, ask every
// getter of each, then unload. Prints each call with its result, readable or as
// one JSON object per line.
class ProjectWalker {
public:
    enum class Format { Readable, JsonLines };

    ProjectWalker(ExportLibrary& library, QTextStream& out, Format format);

    // Returns the result code of load; the walk happens only when it is 0, and
    // unload is called either way.
    int run(const QString& projectFile);

private:
    struct Service;
    void walk(const Service& service);
    QString call(const QString& name, const QVariantList& args, const char* result, int depth);
    void heading(const QString& text, int depth);

    ExportLibrary& lib_;
    QTextStream& out_;
    Format format_;
};

#endif
