// The workers' thread under Wine: works are handed over one at a time, each Run
// returns only once its work has ended, and the user-interface thread dispatches
// its messages all the while, also when one work follows another at once.
#include <gtest/gtest.h>
#include <windows.h>

#include "ControllerRegistration.h"
#include "MessageWindow.h"
#include "OvUninstallWorker.h"
#include "ScriptedController.h"

namespace {

// Its work pauses, then (given a window) posts a message to the user-interface
// thread's window and waits until that thread has handled it, then pauses again.
class HandshakeWorker : public OvUninstallWorker {
public:
    HandshakeWorker(HWND window, HANDLE answered, DWORD pause) : window_(window), answered_(answered), pause_(pause) {}

    DWORD thread = 0;
    bool answeredInTime = false;
    bool ended = false;

protected:
    void Work() override
    {
        thread = GetCurrentThreadId();
        Sleep(pause_);
        if (window_) {
            PostMessageW(window_, WM_USER + 1, 0, 0);
            answeredInTime = WaitForSingleObject(answered_, 10000) == WAIT_OBJECT_0;
        }
        Sleep(pause_);
        ended = true;
    }

private:
    HWND window_;
    HANDLE answered_;
    DWORD pause_;
};

} // namespace

TEST(OvUninstallWorker, WorksRunInTurnOnTheWorkerThreadWhileTheLoopKeepsDispatching)
{
    MessageWindow window;
    ScriptedController controller({});
    controller.Loop().SetOwnerWindow(window.Handle());
    ControllerRegistration registration(controller);
    HANDLE answered = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    window.SetHook([&](const MessageWindow::Received& item) {
        if (item.message == WM_USER + 1)
            SetEvent(answered);
    });
    // Works that end before their loop begins, at once and after a while: the end
    // of one must never end the loop of the next.
    const DWORD pauses[] = {0, 1, 0, 5, 0, 0, 20};
    DWORD workerThread = 0;
    int runs = 0;
    for (int round = 0; round < 4; ++round) {
        for (DWORD pause : pauses) {
            SCOPED_TRACE(runs);
            HandshakeWorker worker(window.Handle(), answered, pause);
            worker.Run();
            ++runs;
            EXPECT_TRUE(worker.ended) << "Run returned before its work ended";
            EXPECT_TRUE(worker.answeredInTime) << "the loop stopped dispatching while the work went on";
            EXPECT_NE(worker.thread, GetCurrentThreadId());
            if (workerThread) {
                EXPECT_EQ(worker.thread, workerThread) << "one thread serves every worker";
            }
            workerThread = worker.thread;
        }
    }
    EXPECT_EQ(controller.LoopRuns(), runs);
    CloseHandle(answered);
}

TEST(OvUninstallWorker, WithoutAControllerTheWorkIsDoneOnTheCallingThread)
{
    HandshakeWorker worker(nullptr, nullptr, 1);
    worker.Run();
    EXPECT_TRUE(worker.ended);
    EXPECT_EQ(worker.thread, GetCurrentThreadId());
}
