#pragma once

#include "IUIController.h"
#include "OvNestedMessageLoop.h"

#include <string>
#include <vector>

class PreviewOutput;

// A UI controller for looking at what the uninstaller would ask: it prints every
// message box (kind, message number, parameters) and answers yes (OK) to each.
// Exit prints the code and ends the process with it, as the real controller does.
// While the removal's workers run, it turns the real nested message loop.
class ConsoleController : public IUIController {
public:
    explicit ConsoleController(PreviewOutput& output);
    virtual ~ConsoleController() = default;

    int ShowInfo(int messageId, std::vector<std::wstring> parameters) override;
    int ShowWarning(int messageId, std::vector<std::wstring> parameters) override;
    int ShowConfirm(int messageId, std::vector<std::wstring> parameters) override;
    int ShowCritical(int messageId, std::vector<std::wstring> parameters) override;
    void RunMessageLoop() override;
    void QuitMessageLoop() override;
    void Exit(int exitCode) override;
    void SetWaitHandle(HANDLE handle) override;

    // Message numbers shown so far, in order.
    const std::vector<int>& Shown() const { return shown_; }

private:
    int Show(const wchar_t* kind, int messageId, const std::vector<std::wstring>& parameters);

    PreviewOutput& output_;
    std::vector<int> shown_;
    OvNestedMessageLoop loop_;
};
