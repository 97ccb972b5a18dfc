#pragma once

#include "IUIController.h"
#include "OvNestedMessageLoop.h"

// The benchmark's stand-in for the UI controller of a silent run: no boxes (a
// silent run asks nothing), the real nested message loop while workers run.
class BenchController : public IUIController {
public:
    virtual ~BenchController() = default;
    int ShowInfo(int, std::vector<std::wstring>) override { return 1; }
    int ShowWarning(int, std::vector<std::wstring>) override { return 1; }
    int ShowConfirm(int, std::vector<std::wstring>) override { return 1; }
    int ShowCritical(int, std::vector<std::wstring>) override { return 1; }
    void RunMessageLoop() override { loop_.Run(); }
    void QuitMessageLoop() override { loop_.Quit(); }
    void Exit(int exitCode) override;
    void SetWaitHandle(HANDLE handle) override { loop_.SetWaitHandle(handle); }

private:
    OvNestedMessageLoop loop_;
};
