#ifndef QTX_BACKGROUND_TASK_H
#define QTX_BACKGROUND_TASK_H

#include <future>
#include <system_error>

// Starts work on a thread of its own, whose result (or exception) the caller takes with
// get(). When no thread can be started the work runs at get() instead: slower, the same
// answers.
class BackgroundTask {
public:
    template <typename Work>
    static auto start(Work work) -> std::future<decltype(work())>
    {
        try {
            return std::async(std::launch::async, work);
        } catch (const std::system_error&) {
            return std::async(std::launch::deferred, work);
        }
    }
};

#endif
