#include "Monitor.h"

namespace kvp {

#ifdef _WIN32

Monitor::Monitor()
{
    InitializeSRWLock(&lock_);
    InitializeConditionVariable(&changed_);
}

void Monitor::lock()
{
    AcquireSRWLockExclusive(&lock_);
}

void Monitor::unlock()
{
    ReleaseSRWLockExclusive(&lock_);
}

void Monitor::wait()
{
    SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
}

void Monitor::notifyAll()
{
    WakeAllConditionVariable(&changed_);
}

#else

Monitor::Monitor() = default;

void Monitor::lock()
{
    mutex_.lock();
}

void Monitor::unlock()
{
    mutex_.unlock();
}

void Monitor::wait()
{
    // The lock is held by whoever waits: adopt it for the wait, then leave it held.
    std::unique_lock<std::mutex> held(mutex_, std::adopt_lock);
    changed_.wait(held);
    held.release();
}

void Monitor::notifyAll()
{
    changed_.notify_all();
}

#endif

} // namespace kvp
