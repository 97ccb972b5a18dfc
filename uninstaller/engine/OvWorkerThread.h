#pragma once
// The one thread the workers' work runs on, started with the first worker and kept
// for the rest of the process. A new thread for every worker would cost more than
// the work of a small component: under Wine a freshly started thread deletes files
// markedly slower than one that has run for a while, and a large product has a
// file worker for each of its hundreds of components. Works are handed over one at
// a time, as the workers never run nested or side by side.
#include "ScopedHandle.h"

#include <windows.h>

#include <functional>

class OvWorkerThread {
public:
    // The thread, started on the first call; null (after an error line) when no
    // thread can be started. Never destroyed: other threads still run while the
    // runtime's exit handlers do.
    static OvWorkerThread* Instance();

    // Hands `work` to the thread. The handle of Done() is reset now and set as the
    // thread's last act for this work, after `finish` ran there.
    void Start(std::function<void()> work, std::function<void()> finish);
    // A manual-reset event: set while the thread has no work.
    HANDLE Done() const { return done_.Get(); }

private:
    OvWorkerThread() = default;
    bool Launch();
    static unsigned __stdcall Main(void* self);

    KernelHandle go_;
    KernelHandle done_;
    std::function<void()> work_;
    std::function<void()> finish_;
};
