#ifndef BENCH_WALK_H
#define BENCH_WALK_H

#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTextStream>

class ExportLibrary;

// Times one load of a project through the export library, then every getter of both
// services over every type, region and floor the listings name, then unload. Prints one
// "name value" line per figure, and SHA-256 digests of the answers in walk order so that
// two builds (or the Python peer) can be compared byte for byte.
class BenchWalk {
public:
    // answersFile: when not empty, every answer is also written there, one per line.
    BenchWalk(ExportLibrary& library, QTextStream& out, const QString& answersFile);
    // Returns the result code of load (the walk happens only when it is 0).
    int run(const QString& projectFile);

private:
    // One timed getter call: its answer goes into the digests (and the answers file).
    template <typename Call>
    const char* timed(Call&& call, QCryptographicHash& digest);

    ExportLibrary& lib_;
    QTextStream& out_;
    QFile answers_;
    qint64 getterNs_ = 0;
    qint64 bytes_ = 0;
    int calls_ = 0;
    QCryptographicHash all_{QCryptographicHash::Sha256};
};

#endif
