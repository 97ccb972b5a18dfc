#ifndef QTX_RECORD_QUEUE_H
#define QTX_RECORD_QUEUE_H

#include "KVPDBRecord.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Batches of records handed from the thread that reads them to the thread that uses them,
// in order. Bounded, so the reader never runs far ahead of the user.
class RecordQueue {
public:
    using Batch = std::vector<KVPDBRecord>;

    // Waits while the queue is full; false when the user stopped, so the reader ends.
    bool push(Batch batch);
    // The reader has read everything.
    void close();
    // The next batch; false when the reader closed the queue and nothing is left.
    bool pop(Batch& batch);
    // The user ends early (it failed): a waiting or later push gives false.
    void stop();

private:
    static constexpr std::size_t kMaxBatches = 8;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> batches_;
    bool closed_ = false;
    bool stopped_ = false;
};

#endif
