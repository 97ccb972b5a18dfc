/*
 * Lets readers follow files that an extraction is still writing. A session registers a folder;
 * begin() ties a file written below it to that session, advance() publishes the bytes written and
 * end() settles the outcome, while waitFor() blocks a reader until its bytes exist or the writing
 * has stopped. One monitor guards the lists and change counts; the byte count, state and abandoned
 * flag are atomics, also read without it. Sleepers test their condition again after a wake-up, so
 * a change they wait for must be followed by notifyAll().
 */
#include "Arrivals.h"

#include "Monitor.h"
#include "ReadOnlyVfs.h"

#include <vector>

namespace kvp {

struct ArrivalSessionData {
    QString folderKey; // the folder's full path and a separator
    std::vector<std::shared_ptr<Arrival>> files;
    bool finished = false;
    // Raised under the lock by a new file, an end, a finish and an abandon, but not by advance():
    // mere progress in bytes does not make waitForChange() return.
    int changes = 0;
    std::atomic<bool> abandoned{false};
};

namespace {

// One lock for every session: there is seldom more than one, and few files each.
struct Registry {
    Monitor monitor;
    std::vector<std::shared_ptr<ArrivalSessionData>> sessions;
    std::atomic<int> waiting{0}; // readers waiting for bytes
};

Registry& registry()
{
    static Registry* const r = new Registry(); // never destroyed: readers may outlive statics
    return *r;
}

// True once waiting has no more point. waitFor() asks this first without the lock, which works
// because all three values are atomics.
bool over(const Arrival& file, qint64 end)
{
    return file.written.load() >= end || file.state.load() != int(ArrivalSession::State::Arriving)
           || file.session->abandoned.load();
}

} // namespace

std::shared_ptr<Arrival> Arrivals::begin(const QString& path, qint64 expectedSize)
{
    Registry& r = registry();
    const QString key = ArrivalSession::keyOf(path);
    const Monitor::Hold hold(r.monitor);
    for (const auto& session : r.sessions) {
        // The folder key ends in a separator, so a session on /a/b covers /a/b/c but not /a/bc.
        // The first session that matches takes the file.
        if (!key.startsWith(session->folderKey))
            continue;
        auto file = std::make_shared<Arrival>();
        file->path = path;
        file->key = key;
        file->expectedSize = expectedSize;
        // The arrival and its session's list now own each other; ~ArrivalSession breaks the cycle
        // by clearing the list.
        file->session = session;
        session->files.push_back(file);
        ++session->changes;
        r.monitor.notifyAll();
        return file;
    }
    return nullptr;
}

void Arrivals::advance(Arrival& file, qint64 written)
{
    Registry& r = registry();
    // A running total, not an increment: after 4096 bytes and 4096 more, the caller passes 8192.
    file.written.store(written);
    // A reader counts itself before it looks at the bytes written, under the lock, so either
    // it sees these bytes or this sees it waiting.
    if (r.waiting.load() > 0) {
        const Monitor::Hold hold(r.monitor);
        r.monitor.notifyAll();
    }
}

void Arrivals::end(Arrival& file, bool complete)
{
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    file.state.store(int(complete ? ArrivalSession::State::Complete : ArrivalSession::State::Failed));
    ++file.session->changes;
    // Notifies without looking at waiting, which counts the readers in waitFor() but not the
    // callers of waitForChange().
    r.monitor.notifyAll();
}

std::shared_ptr<Arrival> Arrivals::findByKey(const QString& key)
{
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    // The latest: a file the archive writes again is the one written now.
    for (const auto& session : r.sessions)
        for (auto file = session->files.rbegin(); file != session->files.rend(); ++file)
            if ((*file)->key == key)
                return *file;
    return nullptr;
}

bool Arrivals::arriving(const Arrival& file)
{
    return file.state.load() == int(ArrivalSession::State::Arriving) && !file.session->abandoned.load();
}

bool Arrivals::waitFor(const Arrival& file, qint64 end)
{
    if (!over(file, end)) {
        Registry& r = registry();
        const Monitor::Hold hold(r.monitor);
        ++r.waiting;
        while (!over(file, end))
            r.monitor.wait();
        --r.waiting;
    }
    // A complete file shorter than asked for still gives true: waiting for 8192 bytes of one that
    // ends at 5000 succeeds, and the reader has to cope with the short file.
    return file.state.load() != int(ArrivalSession::State::Failed) && !file.session->abandoned.load();
}

ArrivalSession::ArrivalSession(const QString& folder) : data_(std::make_shared<ArrivalSessionData>())
{
    QString key = keyOf(folder);
    // The separator follows the style of the key: C:\data gets a backslash, /data a slash.
    if (!key.endsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('\\')))
        key += key.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
    data_->folderKey = key;
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    r.sessions.push_back(data_);
}

ArrivalSession::~ArrivalSession()
{
    // Wakes readers of unfinished files by failing those files. It takes the lock itself, so it
    // comes before the hold below.
    finish();
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    for (auto it = r.sessions.begin(); it != r.sessions.end(); ++it)
        if (*it == data_) {
            r.sessions.erase(it);
            break;
        }
    // Readers that keep a file's arrival keep its session's flags, not its files.
    data_->files.clear();
}

void ArrivalSession::finish()
{
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    // Only the first call counts, so the destructor's call after an explicit one changes nothing.
    if (data_->finished)
        return;
    data_->finished = true;
    for (const auto& file : data_->files)
        if (file->state.load() == int(State::Arriving))
            file->state.store(int(State::Failed));
    ++data_->changes;
    r.monitor.notifyAll();
}

void ArrivalSession::abandon()
{
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    // The files' own states stay as they are; over(), arriving() and waitFor() look at this flag
    // beside the state.
    data_->abandoned.store(true);
    ++data_->changes;
    r.monitor.notifyAll();
}

ArrivalSession::Snapshot ArrivalSession::snapshot() const
{
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    Snapshot s;
    s.finished = data_->finished;
    s.changes = data_->changes;
    s.files.reserve(data_->files.size());
    for (const auto& file : data_->files)
        s.files.push_back(
            File{file->path, file->key, file->expectedSize, file->written.load(), State(file->state.load())});
    return s;
}

void ArrivalSession::waitForChange(int seen) const
{
    Registry& r = registry();
    const Monitor::Hold hold(r.monitor);
    // Tests for a difference, so a change made between snapshot() and this call returns at once
    // instead of being missed.
    while (data_->changes == seen)
        r.monitor.wait();
}

QString ArrivalSession::keyOf(const QString& path)
{
    return ReadOnlyVfs::fullPathOf(path);
}

} // namespace kvp
