// The nested message loop with real threads: how it ends, and that it keeps the
// thread's windows served while a worker works.
#include "MessageWindow.h"
#include "OvNestedMessageLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A thread running a function; the handle is the one the loop waits on.
class TestThread {
public:
    // The thread may run before the constructor returns. That works because work_ is initialised
    // before the body starts the thread.
    explicit TestThread(std::function<void()> work) : work_(std::move(work))
    {
        handle_ = CreateThread(nullptr, 0, &TestThread::Start, this, 0, nullptr);
    }
    // Waiting before closing keeps the object, and with it work_, alive until the thread has
    // finished with it.
    ~TestThread()
    {
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
    }
    HANDLE Handle() const { return handle_; }
    // Can be called more than once, and again by the destructor: a thread's handle stays signalled
    // after the thread has ended.
    void Join() const { WaitForSingleObject(handle_, INFINITE); }

private:
    static DWORD WINAPI Start(LPVOID self)
    {
        static_cast<TestThread*>(self)->work_();
        return 0;
    }
    std::function<void()> work_;
    HANDLE handle_ = nullptr;
};

// The return of Run is the real check here, since a missed wake-up would hang the test instead of
// failing an expectation.
TEST(OvNestedMessageLoop, EndsWhenTheWorkerEndsHoweverTheEndMeetsTheLoop)
{
    struct Case {
        const char* label;
        bool ownerWindow;
        bool quitFromWorker;
        bool endedBeforeTheLoop;
    } cases[] = {
        {"worker quits, owner window woken", true, true, false},
        {"worker quits, no owner window: the loop's thread is woken", false, true, false},
        {"worker ends without quitting: its handle ends the loop", true, false, false},
        {"thread ended and quit before the loop began", true, true, true},
        {"thread ended before the loop began, no quit, no message", false, false, true},
    };
    for (const Case& c : cases) {
        MessageWindow window;
        OvNestedMessageLoop loop;
        // Without an owner window Quit falls back to posting to the thread that Run recorded.
        if (c.ownerWindow)
            loop.SetOwnerWindow(window.Handle());
        HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        TestThread worker([&] {
            if (!c.endedBeforeTheLoop)
                WaitForSingleObject(go, INFINITE);
            if (c.quitFromWorker)
                loop.Quit();
        });
        // Joining first means the handle is already signalled when Run starts. In the last case
        // nothing was posted either, so the handle alone must end the loop.
        if (c.endedBeforeTheLoop)
            worker.Join();
        // Needed for each Run, which clears the handle when it returns.
        loop.SetWaitHandle(worker.Handle());
        if (!c.endedBeforeTheLoop) {
            // Released from inside the loop, so the loop is surely waiting first.
            window.SetHook([&](const MessageWindow::Received& item) {
                if (item.message == WM_USER + 1)
                    SetEvent(go);
            });
            PostMessageW(window.Handle(), WM_USER + 1, 0, 0);
        }
        loop.Run();
        EXPECT_FALSE(loop.IsWaiting()) << c.label;
        worker.Join();
        CloseHandle(go);
    }
}

// With no owner window and no loop run so far, the first Quit has nowhere to post and leaves just
// its flag. Run must stop on that flag and then reset it.
TEST(OvNestedMessageLoop, AQuitBeforeTheLoopStillEndsItAndIsNotKeptForTheNextOne)
{
    OvNestedMessageLoop loop;
    loop.Quit();
    loop.Run();
    // The next run ends only through its own worker.
    TestThread worker([&] { Sleep(50); });
    loop.SetWaitHandle(worker.Handle());
    loop.Run();
    // A timeout of 0 asks for the state without waiting. Had the flag survived, Run would have
    // returned at once, while the worker was still in its 50 ms sleep.
    EXPECT_EQ(WaitForSingleObject(worker.Handle(), 0), WAIT_OBJECT_0) << "returned before the worker ended";
}

TEST(OvNestedMessageLoop, KeepsDispatchingWhileTheWorkerWorksAndIsWaitingMeanwhile)
{
    MessageWindow window;
    OvNestedMessageLoop loop;
    loop.SetOwnerWindow(window.Handle());
    // Auto-reset, so each wait uses up one signal and an earlier answer cannot count for a later
    // update.
    HANDLE answered = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    bool waitingSeen = true;
    // The hook runs on the loop's thread during dispatch, which is where IsWaiting must be true.
    // One false reading sticks in waitingSeen.
    window.SetHook([&](const MessageWindow::Received& item) {
        if (item.message == WM_USER + 1) {
            waitingSeen = waitingSeen && loop.IsWaiting();
            SetEvent(answered);
        }
    });
    // Written by the worker and read after Join, so it needs no lock.
    int roundTrips = 0;
    TestThread worker([&] {
        // Each update must be handled on the loop's thread before the next is sent,
        // as a long deletion's progress is.
        for (int i = 0; i < 20; ++i) {
            PostMessageW(window.Handle(), WM_USER + 1, 0, 0);
            // If an answer fails to come within 30 seconds the worker gives up and still calls
            // Quit, so the test ends with fewer than 20 round trips instead of hanging.
            if (WaitForSingleObject(answered, 30000) != WAIT_OBJECT_0)
                break;
            ++roundTrips;
        }
        loop.Quit();
    });
    loop.SetWaitHandle(worker.Handle());
    loop.Run();
    worker.Join();
    EXPECT_EQ(roundTrips, 20);
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(loop.IsWaiting());
    EXPECT_EQ(window.Count(WM_USER + 1, 0), 20);
    CloseHandle(answered);
}

TEST(OvNestedMessageLoop, AFilterThatConsumesAMessageKeepsItFromTheWindow)
{
    MessageWindow window;
    OvNestedMessageLoop loop;
    loop.SetOwnerWindow(window.Handle());
    int filtered = 0;
    loop.SetMessageFilter([&](MSG& message) {
        if (message.message == WM_USER + 1 && message.lParam == 7) {
            ++filtered;
            return true;
        }
        return false;
    });
    PostMessageW(window.Handle(), WM_USER + 1, 0, 7);
    PostMessageW(window.Handle(), WM_USER + 1, 0, 0);
    // With the quit flag already set, Run stops after the first message it takes, the one with
    // lParam 7 that the filter consumes. The plain update stays queued for Pump, which runs
    // without the filter.
    loop.Quit();
    loop.Run();
    MessageWindow::Pump();
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(window.Count(WM_USER + 1, 7), 0);
    EXPECT_EQ(window.Count(WM_USER + 1, 0), 1);
}

TEST(OvNestedMessageLoop, TheQuitMessageEndsTheLoopAndIsConsumed)
{
    OvNestedMessageLoop loop;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The worker runs on until the loop has returned, so only the quit message can end it.
    TestThread worker([&] { WaitForSingleObject(release, INFINITE); });
    loop.SetWaitHandle(worker.Handle());
    PostQuitMessage(3);
    loop.Run();
    // Must come after Run and before Join: earlier, the worker's end could stop the loop; later,
    // Join would wait forever.
    SetEvent(release);
    worker.Join();
    CloseHandle(release);
    MSG message;
    // A quit message left behind would be found here and could end the loop of a later test on
    // this thread.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
