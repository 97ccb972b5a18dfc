#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// A hidden message-only window of the test's thread, standing in for the progress
// window: it records every WM_USER+1 and WM_USER+2 it receives (lParam kept) and
// can call a hook for each message, to show that the thread keeps dispatching.
class MessageWindow {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    MessageWindow();
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND Handle() const { return window_; }
    const std::vector<Received>& ReceivedMessages() const { return received_; }
    int Count(UINT message, LPARAM lParam) const;
    // Called on the window's thread for every message it records.
    void SetHook(std::function<void(const Received&)> hook) { hook_ = std::move(hook); }
    // Dispatches what is already queued for this thread.
    static void Pump();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<Received> received_;
    std::function<void(const Received&)> hook_;
};
