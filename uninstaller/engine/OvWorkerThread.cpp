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
    go_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    done_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    // A Win32 thread: a posix thread's native handle is no Windows handle.
    HANDLE thread = go_ && done_
                        ? reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &OvWorkerThread::Main, this, 0, nullptr))
                        : nullptr;
    if (thread) {
        CloseHandle(thread);
        return true;
    }
    if (go_)
        CloseHandle(go_);
    if (done_)
        CloseHandle(done_);
    return false;
}

void OvWorkerThread::Start(std::function<void()> work, std::function<void()> finish)
{
    // The thread waits for `go_` and touches neither function until then.
    work_ = std::move(work);
    finish_ = std::move(finish);
    ResetEvent(done_);
    SetEvent(go_);
}

unsigned __stdcall OvWorkerThread::Main(void* self)
{
    OvWorkerThread& thread = *static_cast<OvWorkerThread*>(self);
    while (WaitForSingleObject(thread.go_, INFINITE) == WAIT_OBJECT_0) {
        thread.work_();
        thread.work_ = nullptr;
        if (thread.finish_)
            thread.finish_();
        thread.finish_ = nullptr;
        // The last act for this work: from here on its caller may go on.
        SetEvent(thread.done_);
    }
    return 0;
}
