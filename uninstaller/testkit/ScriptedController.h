#pragma once

#include "IUIController.h"
#include "OvNestedMessageLoop.h"

#include <string>
#include <vector>

// One message box the code under test is expected to show, and the answer given.
struct ScriptedBox {
    std::wstring kind; // "info", "warning", "confirm" or "critical"
    int messageId;
    std::vector<std::wstring> parameters;
    int answer;
};

// Thrown by the scripted Exit: the code under test must not go on after it.
struct ScriptedExit {
    int exitCode;
};

// Stands in for the user: answers boxes in script order and records what was shown;
// Exit records the code and throws ScriptedExit. A box beyond the script is recorded
// and answered with 0, so the comparison of shown and scripted boxes fails. The
// message loop is the real nested loop, so workers run as they do under the windows.
class ScriptedController : public IUIController {
public:
    explicit ScriptedController(std::vector<ScriptedBox> script);
    virtual ~ScriptedController() = default;

    int ShowInfo(int messageId, std::vector<std::wstring> parameters) override;
    int ShowWarning(int messageId, std::vector<std::wstring> parameters) override;
    int ShowConfirm(int messageId, std::vector<std::wstring> parameters) override;
    int ShowCritical(int messageId, std::vector<std::wstring> parameters) override;
    void RunMessageLoop() override;
    void QuitMessageLoop() override;
    void Exit(int exitCode) override;
    void SetWaitHandle(HANDLE handle) override;

    const std::vector<ScriptedBox>& Shown() const { return shown_; }
    OvNestedMessageLoop& Loop() { return loop_; }
    // Nested loops run so far.
    int LoopRuns() const { return loopRuns_; }
    // Boxes as readable lines, for comparing with the script in a test message.
    static std::vector<std::wstring> Describe(const std::vector<ScriptedBox>& boxes);

private:
    int Show(const wchar_t* kind, int messageId, std::vector<std::wstring> parameters);

    std::vector<ScriptedBox> script_;
    std::vector<ScriptedBox> shown_;
    OvNestedMessageLoop loop_;
    int loopRuns_ = 0;
};
