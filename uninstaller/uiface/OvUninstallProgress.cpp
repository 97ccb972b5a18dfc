/*
 * Counts finished steps against a total and turns changes into window messages, posted so that no
 * caller waits for the window to handle them. SetTotal derives the step by which Advance thins out
 * the updates, so it belongs before the counting. A new total or text posts nothing by itself and
 * shows at the next read.
 */
#include "OvUninstallProgress.h"

#include <algorithm>

std::shared_ptr<OvUninstallProgress> OvUninstallProgress::Instance()
{
    static std::shared_ptr<OvUninstallProgress> instance = std::make_shared<OvUninstallProgress>();
    return instance;
}

int OvUninstallProgress::GetTotal()
{
    std::lock_guard<std::mutex> guard(lock_);
    return total_;
}

int OvUninstallProgress::GetDone()
{
    std::lock_guard<std::mutex> guard(lock_);
    // The cap is stored, not just returned: with a total of 3 and a count of 5 the count becomes
    // 3, and later Advance calls go on from there.
    if (done_ > static_cast<unsigned>(total_))
        done_ = static_cast<unsigned>(total_);
    return static_cast<int>(done_);
}

std::wstring OvUninstallProgress::GetText()
{
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
}

void OvUninstallProgress::SetWindow(HWND window)
{
    std::lock_guard<std::mutex> guard(lock_);
    window_ = window;
}

void OvUninstallProgress::SetDone(int done)
{
    std::lock_guard<std::mutex> guard(lock_);
    done_ = static_cast<unsigned>(std::max(done, 0));
    PostUpdateLocked();
}

void OvUninstallProgress::SetTotal(int total)
{
    std::lock_guard<std::mutex> guard(lock_);
    total_ = std::max(total, 0);
    // Integer division: 250 gives 2, while 99 gives 0 and is raised to 1, because Advance takes
    // the count modulo this step.
    step_ = std::max(1u, static_cast<unsigned>(total_) / 100u);
}

void OvUninstallProgress::SetText(const std::wstring& text)
{
    std::lock_guard<std::mutex> guard(lock_);
    text_ = text;
}

void OvUninstallProgress::Advance()
{
    std::lock_guard<std::mutex> guard(lock_);
    ++done_;
    if (done_ % step_ == 0)
        PostUpdateLocked();
}

void OvUninstallProgress::PostFinished()
{
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        window = window_;
    }
    if (window)
        PostMessageW(window, kProgressMessage, 0, 1);
}

void OvUninstallProgress::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(lock_);
    silent_ = silent;
}

unsigned OvUninstallProgress::GetStep()
{
    std::lock_guard<std::mutex> guard(lock_);
    return step_;
}

void OvUninstallProgress::PostUpdateLocked()
{
    // Without a window a post would land in the calling thread's own queue, which
    // on a worker thread nobody reads.
    if (!silent_ && window_)
        PostMessageW(window_, kProgressMessage, 0, 0);
}
