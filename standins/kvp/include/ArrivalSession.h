#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace kvp {

struct ArrivalSessionData;

// The files one extraction writes into a folder, for readers in this process that read them
// while they arrive. While the session lasts, every file the stand-in's extraction writes in
// the folder is an arrival: a database opened on it reads through our SQLite file layer,
// whose reads wait for the bytes they ask for (and fail once the file's writing failed or
// the session was given up), opening it takes the size its archive declares for it, and its
// full check of every page is left to a later open of the complete file. Files written
// elsewhere or outside a session are plain files.
class ArrivalSession {
public:
    enum class State { Arriving, Complete, Failed };
    struct File {
        QString path;        // as the extraction writes it
        QString key;         // the file's full path, as SQLite names it
        qint64 expectedSize; // what the archive declares; -1 when it declares nothing
        qint64 written;
        State state;
    };
    struct Snapshot {
        std::vector<File> files; // in the order they were begun
        bool finished;           // the extraction is over
        int changes;             // for waitForChange
    };

    explicit ArrivalSession(const QString& folder);
    // The session's files are plain files from now on.
    ~ArrivalSession();
    ArrivalSession(const ArrivalSession&) = delete;
    ArrivalSession& operator=(const ArrivalSession&) = delete;

    // The extraction is over: a file still arriving failed (its writer is gone).
    void finish();
    // Every read of the session's files fails from now on, so that their readers end soon.
    void abandon();

    Snapshot snapshot() const;
    // Waits until the session changed after the snapshot that gave seen: a file began or
    // ended, or the extraction is over.
    void waitForChange(int seen) const;

    // The full path SQLite names path's file by; files are found by it.
    static QString keyOf(const QString& path);

private:
    std::shared_ptr<ArrivalSessionData> data_;
};

} // namespace kvp
