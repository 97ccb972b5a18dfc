#ifndef CIVIL_BENCH_WALK_H
#define CIVIL_BENCH_WALK_H

#include <QString>
#include <QTextStream>

class ExportLibrary;

// Times one load of a project through the export library, then every civil getter over
// every floor that the listings name, then unload. Prints one "name value" line per figure.
class CivilBenchWalk
{
public:
    CivilBenchWalk(ExportLibrary& library, QTextStream& out);
    // Returns the result code of load (the walk happens only when it is 0).
    int run(const QString& projectFile);

private:
    ExportLibrary& lib_;
    QTextStream& out_;
};

#endif
