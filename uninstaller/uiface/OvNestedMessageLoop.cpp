#include "OvNestedMessageLoop.h"

#include "OvInstallLog.h"

void OvNestedMessageLoop::SetOwnerWindow(HWND window)
{
    owner_ = window;
}

HWND OvNestedMessageLoop::GetOwnerWindow() const
{
    return owner_;
}

void OvNestedMessageLoop::SetWaitHandle(HANDLE handle)
{
    waitHandle_ = handle;
}

void OvNestedMessageLoop::SetMessageFilter(MessageFilter filter)
{
    filter_ = std::move(filter);
}

bool OvNestedMessageLoop::IsWaiting() const
{
    return waiting_;
}

bool OvNestedMessageLoop::ShouldStop()
{
    if (quit_)
        return true;
    if (!waitHandle_)
        return false;
    const DWORD state = WaitForSingleObject(waitHandle_, 0);
    if (state == WAIT_OBJECT_0)
        return true;
    if (state == WAIT_FAILED) {
        OvInstallLog::Instance()->Error(L"waitForSingleObject Failure");
        // A handle that cannot be waited on never signals; the worker's Quit is then
        // the only way out, so it is not lost here.
    }
    return false;
}

void OvNestedMessageLoop::Dispatch(MSG& message)
{
    if (filter_ && filter_(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void OvNestedMessageLoop::Run()
{
    loopThread_ = GetCurrentThreadId();
    waiting_ = true;
    // The loop sleeps until a message arrives or the worker's thread ends, so a
    // worker that ended before the loop began, or whose wake message was posted
    // before, cannot leave it waiting for good.
    for (;;) {
        MSG message;
        bool quitMessage = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitMessage = true;
                break;
            }
            Dispatch(message);
            if (ShouldStop())
                break;
        }
        if (quitMessage || ShouldStop())
            break;
        const DWORD count = waitHandle_ ? 1 : 0;
        const DWORD woke =
            MsgWaitForMultipleObjects(count, waitHandle_ ? &waitHandle_ : nullptr, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_FAILED) {
            OvInstallLog::Instance()->Error(L"waitForSingleObject Failure");
            // Without the handle the loop still wakes for every message.
            waitHandle_ = nullptr;
        }
    }
    quit_ = false;
    waitHandle_ = nullptr;
    waiting_ = false;
}

void OvNestedMessageLoop::Quit()
{
    quit_ = true;
    if (owner_ && PostMessageW(owner_, kWakeMessage, 0, 0))
        return;
    const DWORD thread = loopThread_;
    if (thread)
        PostThreadMessageW(thread, kWakeMessage, 0, 0);
}
