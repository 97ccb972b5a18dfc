#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

// The message loop a UI controller turns while a worker thread works: it keeps the
// user-interface thread's windows alive (painting, progress updates) and returns
// once the worker has ended or asked it to stop. Run and the setters belong to the
// user-interface thread; Quit may be called from any thread.
class OvNestedMessageLoop {
public:
    // Wakes the loop; no window handles it.
    static const UINT kWakeMessage = WM_USER + 2;
    // A toolkit's own translation: true when it consumed the message, which is then
    // neither translated nor dispatched.
    using MessageFilter = std::function<bool(MSG&)>;

    OvNestedMessageLoop() = default;
    OvNestedMessageLoop(const OvNestedMessageLoop&) = delete;
    OvNestedMessageLoop& operator=(const OvNestedMessageLoop&) = delete;

    // The window the wake message is posted to; without one it goes to the thread
    // that runs the loop.
    void SetOwnerWindow(HWND window);
    HWND GetOwnerWindow() const;
    // The object (a worker thread) whose end ends the next Run; cleared when Run
    // returns, because the handle is closed once its worker has finished.
    void SetWaitHandle(HANDLE handle);
    void SetMessageFilter(MessageFilter filter);

    // Dispatches the thread's messages until the wait handle is signalled, Quit has
    // been called (also before Run began) or the quit message arrives, which is
    // consumed. Messages already retrieved are dispatched before it returns.
    void Run();
    // Stops the loop and wakes it.
    void Quit();
    // True while Run waits for a worker: a process exit then must not run the
    // static destructors under the worker's feet.
    bool IsWaiting() const;

private:
    // True when the loop should stop: the handle is signalled or Quit was called.
    bool ShouldStop();
    void Dispatch(MSG& message);

    HWND owner_ = nullptr;
    HANDLE waitHandle_ = nullptr;
    MessageFilter filter_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> waiting_{false};
    std::atomic<DWORD> loopThread_{0};
};
