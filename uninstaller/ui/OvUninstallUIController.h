#pragma once

#include "IUIController.h"
#include "OvNestedMessageLoop.h"

#include <string>
#include <vector>

// The UI controller: numbered message boxes of four kinds on the skin toolkit, the
// nested message loop while a worker thread runs, and the process exit. One per
// process, created on first use and never destroyed; user-interface thread only,
// except QuitMessageLoop.
class OvUninstallUIController : public IUIController {
public:
    static OvUninstallUIController* Instance();

    int ShowInfo(int messageId, std::vector<std::wstring> parameters) override;
    int ShowWarning(int messageId, std::vector<std::wstring> parameters) override;
    int ShowConfirm(int messageId, std::vector<std::wstring> parameters) override;
    int ShowCritical(int messageId, std::vector<std::wstring> parameters) override;
    void RunMessageLoop() override;
    void QuitMessageLoop() override;
    // Empties the language table and shuts the toolkit down, then ends the process:
    // at once while RunMessageLoop waits for a worker, otherwise through the normal
    // runtime exit.
    [[noreturn]] void Exit(int exitCode) override;
    void SetWaitHandle(HANDLE handle) override;

    // Message boxes are owned by this window, and QuitMessageLoop wakes it.
    void SetOwnerWindow(HWND window);
    HWND GetOwnerWindow() const;

private:
    OvUninstallUIController();
    OvUninstallUIController(const OvUninstallUIController&) = delete;
    OvUninstallUIController& operator=(const OvUninstallUIController&) = delete;

    template <class Box>
    int Show(int messageId, const std::vector<std::wstring>& parameters);

    OvNestedMessageLoop loop_;
};
