/*
 * Push and pop wait on one shared condition, so every change of state wakes all waiters and each
 * checks its own predicate again. Closing lets queued batches drain; stopping drops them.
 */
#include "RecordQueue.h"

bool RecordQueue::push(Batch batch)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || batches_.size() < kMaxBatches; });
    if (stopped_)
        return false;
    batches_.push_back(std::move(batch));
    changed_.notify_all();
    return true;
}

void RecordQueue::close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

bool RecordQueue::pop(Batch& batch)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || !batches_.empty(); });
    // Reached with an empty queue only after close, so batches queued earlier are still delivered.
    if (batches_.empty())
        return false;
    batch = std::move(batches_.front());
    batches_.pop_front();
    changed_.notify_all();
    return true;
}

void RecordQueue::stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    batches_.clear();
    changed_.notify_all();
}
