#pragma once

#include "ArrivalSession.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

namespace kvp {

// One file of an arrival session while it is written (ArrivalSession).
struct Arrival {
    QString path;
    QString key;
    qint64 expectedSize = -1;
    std::atomic<qint64> written{0};
    std::atomic<int> state{int(ArrivalSession::State::Arriving)};
    std::shared_ptr<ArrivalSessionData> session;
};

// The process's arrival sessions, for the extraction that writes files and the readers that
// read them.
class Arrivals {
public:
    // The extraction begins writing path, declared to hold expectedSize bytes (-1: unknown):
    // the file's arrival when a session covers its folder, otherwise null.
    static std::shared_ptr<Arrival> begin(const QString& path, qint64 expectedSize);
    // written bytes are in the file now.
    static void advance(Arrival& file, qint64 written);
    // Its writing ended: the file is complete, or failed (it is then removed).
    static void end(Arrival& file, bool complete);

    // The arrival at key (a full path as SQLite names it), or null.
    static std::shared_ptr<Arrival> findByKey(const QString& key);
    static std::shared_ptr<Arrival> find(const QString& path) { return findByKey(ArrivalSession::keyOf(path)); }
    // True while the file is still being written.
    static bool arriving(const Arrival& file);
    // Waits until the file holds end bytes or its writing ended. False when it failed or its
    // session was given up: whatever the reader has is of no use then.
    static bool waitFor(const Arrival& file, qint64 end);
};

} // namespace kvp
