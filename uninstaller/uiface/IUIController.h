#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What the model and the engine need from the user interface: numbered message
// boxes, a nested message loop while a worker thread runs, and process exit.
// Callers pass a message number and the values for its placeholders, never text.
// The controller lives until the process ends and is never deleted through this
// interface, hence no virtual destructor.
class IUIController {
public:
    // Each returns the box's modal result: 1 OK, 2 cancel/close/Esc, 6 Enter.
    virtual int ShowInfo(int messageId, std::vector<std::wstring> parameters) = 0;
    virtual int ShowWarning(int messageId, std::vector<std::wstring> parameters) = 0;
    virtual int ShowConfirm(int messageId, std::vector<std::wstring> parameters) = 0;
    virtual int ShowCritical(int messageId, std::vector<std::wstring> parameters) = 0;

    // Dispatches the thread's messages until QuitMessageLoop or the wait handle fires.
    virtual void RunMessageLoop() = 0;
    // May be called from a worker thread.
    virtual void QuitMessageLoop() = 0;
    // Ends the process with the code; it does not return.
    virtual void Exit(int exitCode) = 0;
    // The object (a thread) the next RunMessageLoop watches.
    virtual void SetWaitHandle(HANDLE handle) = 0;

protected:
    ~IUIController() = default;
};
