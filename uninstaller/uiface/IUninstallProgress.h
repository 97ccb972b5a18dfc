#pragma once

#include <windows.h>

#include <string>

// What the progress window reads back when an update message arrives, and how it
// hands itself to the counter. Every operation is safe from any thread. The object
// lives until the process ends and is never deleted through this interface, hence
// no virtual destructor.
class IUninstallProgress {
public:
    virtual int GetTotal() = 0;
    // Never more than the total: a count beyond it is lowered to the total.
    virtual int GetDone() = 0;
    virtual std::wstring GetText() = 0;
    // The window that receives WM_USER+1; none means nothing is posted.
    virtual void SetWindow(HWND window) = 0;
    // Sets the count and posts an update.
    virtual void SetDone(int done) = 0;

protected:
    ~IUninstallProgress() = default;
};
