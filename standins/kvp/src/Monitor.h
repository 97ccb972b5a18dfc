#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <condition_variable>
#include <mutex>
#endif

namespace kvp {

// One lock and one condition to wait on under it. On Windows a slim reader/writer lock and a
// condition variable, which wait in the process (Wine too, where events and semaphores, and
// so the C++ runtime's mutexes and condition variables, wait through a round trip to its
// server); elsewhere the standard ones.
class Monitor {
public:
    Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void lock();
    void unlock();
    // Waits for a notification; the lock is held before and after.
    void wait();
    void notifyAll();

    class Hold {
    public:
        explicit Hold(Monitor& m) : m_(m) { m_.lock(); }
        ~Hold() { m_.unlock(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Monitor& m_;
    };

private:
#ifdef _WIN32
    SRWLOCK lock_;
    CONDITION_VARIABLE changed_;
#else
    std::mutex mutex_;
    std::condition_variable changed_;
#endif
};

} // namespace kvp
