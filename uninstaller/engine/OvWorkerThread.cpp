#include "OvWorkerThread.h"

#include "OvInstallLog.h"

#include <process.h>

OvWorkerThread* OvWorkerThread::Instance()
{
    static OvWorkerThread* const thread = [] {
        OvWorkerThread* made = new OvWorkerThread();
        if (made->Launch())
            return made;
        delete made;
        OvInstallLog::Instance()->Error(L"Worker thread failure");
        return static_cast<OvWorkerThread*>(nullptr);
    }();
    return thread;
}

bool OvWorkerThread::Launch()
{
    go_.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    done_.Reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    if (!go_ || !done_)
        return false;
    // A Win32 thread: a posix thread's native handle is no Windows handle. It runs on
    // by itself; its handle is not needed.
    const KernelHandle thread(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &OvWorkerThread::Main, this, 0, nullptr)));
    return thread.IsValid();
}

void OvWorkerThread::Start(std::function<void()> work, std::function<void()> finish)
{
    // The thread waits for `go_` and touches neither function until then.
    work_ = std::move(work);
    finish_ = std::move(finish);
    ResetEvent(done_.Get());
    SetEvent(go_.Get());
}

unsigned __stdcall OvWorkerThread::Main(void* self)
{
    OvWorkerThread& thread = *static_cast<OvWorkerThread*>(self);
    while (WaitForSingleObject(thread.go_.Get(), INFINITE) == WAIT_OBJECT_0) {
        thread.work_();
        thread.work_ = nullptr;
        if (thread.finish_)
            thread.finish_();
        thread.finish_ = nullptr;
        // The last act for this work: from here on its caller may go on.
        SetEvent(thread.done_.Get());
    }
    return 0;
}
