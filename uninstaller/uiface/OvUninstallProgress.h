#pragma once

#include "IUninstallProgress.h"

#include <memory>
#include <mutex>
#include <string>

// The run's step counter, shared by the user-interface thread and the worker
// threads. Counts, step and text change only under the one lock; a change that
// the window should show is posted to it as WM_USER+1 (lParam 0 an update,
// lParam 1 the run has finished) and the window reads the numbers back.
class OvUninstallProgress : public IUninstallProgress {
public:
    static const UINT kProgressMessage = WM_USER + 1;

    static std::shared_ptr<OvUninstallProgress> Instance();

    OvUninstallProgress() = default;
    OvUninstallProgress(const OvUninstallProgress&) = delete;
    OvUninstallProgress& operator=(const OvUninstallProgress&) = delete;

    int GetTotal() override;
    int GetDone() override;
    std::wstring GetText() override;
    void SetWindow(HWND window) override;
    void SetDone(int done) override;

    // The total and with it the step: an update is posted each time the count
    // reaches a multiple of total / 100 (at least 1). A negative total counts as 0.
    void SetTotal(int total);
    void SetText(const std::wstring& text);
    // One step done; posts an update when the count reaches a multiple of the step.
    void Advance();
    // Tells the window the run is over; posted in silent runs too.
    void PostFinished();
    // Silent runs post no updates, only the finished message.
    void SetSilent(bool silent);

    unsigned GetStep();

private:
    void PostUpdateLocked();

    std::mutex lock_;
    int total_ = 0;
    unsigned done_ = 0;
    unsigned step_ = 1;
    std::wstring text_;
    bool silent_ = false;
    HWND window_ = nullptr;
};
