// The progress object: step size, the updates it posts to a real window of this
// thread, the cap at the total, silence and the finished message.
#include "MessageWindow.h"
#include "OvUninstallProgress.h"

#include <gtest/gtest.h>

namespace {

// Written out instead of taken from kProgressMessage, so a change to that constant makes these
// tests fail.
const UINT kProgress = WM_USER + 1;

TEST(OvUninstallProgress, PostsAnUpdateEachTimeTheCountReachesAMultipleOfTheStep)
{
    struct Case {
        int total;
        int advances;
        unsigned step;
        int updates;
    } cases[] = {
        {250, 10, 2, 5},                  // total / 100
        {250, 11, 2, 5},   {99, 7, 1, 7}, // below 100: every step
        {0, 3, 1, 3},                     // nothing announced: still every step, never a division by 0
        {1000, 25, 10, 2}, {-5, 2, 1, 2}, // a negative total counts as none
    };
    for (const Case& c : cases) {
        MessageWindow window;
        OvUninstallProgress progress;
        progress.SetWindow(window.Handle());
        progress.SetTotal(c.total);
        for (int i = 0; i < c.advances; ++i)
            progress.Advance();
        MessageWindow::Pump();
        EXPECT_EQ(progress.GetStep(), c.step) << "total " << c.total;
        EXPECT_EQ(window.Count(kProgress, 0), c.updates) << "total " << c.total;
        EXPECT_EQ(window.Count(kProgress, 1), 0) << "total " << c.total;
    }
}

TEST(OvUninstallProgress, MoreStepsThanAnnouncedStayAtTheTotal)
{
    OvUninstallProgress progress;
    progress.SetTotal(3);
    for (int i = 0; i < 5; ++i)
        progress.Advance();
    EXPECT_EQ(progress.GetDone(), 3);
    // Raises the lowered count from 3 to 4, which the next read brings down to 3 again.
    progress.Advance();
    EXPECT_EQ(progress.GetDone(), 3) << "lowered to the total for good";
    EXPECT_EQ(progress.GetTotal(), 3);
}

TEST(OvUninstallProgress, SetDoneSetsTheCountAndPostsAnUpdate)
{
    MessageWindow window;
    OvUninstallProgress progress;
    progress.SetWindow(window.Handle());
    progress.SetTotal(10);
    progress.SetDone(4);
    // Stored as 0. Converted to unsigned without that clamp, -2 would become a huge count and read
    // back as the total, 10.
    progress.SetDone(-2);
    MessageWindow::Pump();
    EXPECT_EQ(window.Count(kProgress, 0), 2);
    EXPECT_EQ(progress.GetDone(), 0) << "a negative count is none";
}

TEST(OvUninstallProgress, SilentRunsPostOnlyTheFinishedMessage)
{
    MessageWindow window;
    OvUninstallProgress progress;
    progress.SetWindow(window.Handle());
    progress.SetSilent(true);
    progress.SetTotal(4);
    // A total of 4 gives a step of 1, so without silence this call and the four advances would
    // post five updates.
    progress.SetDone(0);
    for (int i = 0; i < 4; ++i)
        progress.Advance();
    progress.PostFinished();
    MessageWindow::Pump();
    // Fatal on failure, because the lines below index the first message.
    ASSERT_EQ(window.ReceivedMessages().size(), 1u);
    EXPECT_EQ(window.ReceivedMessages()[0].message, kProgress);
    EXPECT_EQ(window.ReceivedMessages()[0].wParam, 0u);
    EXPECT_EQ(window.ReceivedMessages()[0].lParam, 1);
    EXPECT_EQ(progress.GetDone(), 4) << "silence changes the messages, not the count";
}

TEST(OvUninstallProgress, WithoutAWindowNothingIsPostedAnywhere)
{
    // Posted to no window, an update would land in this thread's own queue.
    MessageWindow::Pump();
    OvUninstallProgress progress;
    // The step starts at 1, so even this call reaches the posting code.
    progress.Advance(); // before any total
    progress.SetDone(1);
    progress.PostFinished();
    MSG message;
    // A null window makes the peek cover messages for this thread's windows as well as those
    // posted to the thread itself.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, kProgress, kProgress, PM_REMOVE));
    EXPECT_EQ(progress.GetDone(), 0) << "capped at the total of 0";
}

TEST(OvUninstallProgress, TheTextIsCopiedOut)
{
    OvUninstallProgress progress;
    EXPECT_EQ(progress.GetText(), L"");
    progress.SetText(L"Estimating \u5de5\u5177");
    EXPECT_EQ(progress.GetText(), L"Estimating \u5de5\u5177");
}

DWORD WINAPI CountTenThousand(LPVOID parameter)
{
    auto* shared = static_cast<OvUninstallProgress*>(parameter);
    for (int i = 0; i < 10000; ++i)
        shared->Advance();
    return 0;
}

// Four threads of 10000 steps make exactly the total, so the cap hides nothing and a single lost
// increment would read as less than 40000.
TEST(OvUninstallProgress, ThreadsCountingAtOnceLoseNoStep)
{
    OvUninstallProgress progress;
    progress.SetTotal(40000);
    HANDLE threads[4];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, CountTenThousand, &progress, 0, nullptr);
    // Checked before the wait, which would fail on a null handle instead of waiting for the other
    // threads.
    for (HANDLE thread : threads)
        ASSERT_NE(thread, nullptr);
    // Waits for all four, since they use a counter that lives on this function's stack.
    WaitForMultipleObjects(4, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    EXPECT_EQ(progress.GetDone(), 40000);
}

} // namespace
