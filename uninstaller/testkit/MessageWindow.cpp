/*
 * Records two window messages sent or posted to a hidden window, so that a test can count them
 * later. The constructor passes its object to the window, and the window procedure finds it again
 * through the window's user data. Posted messages arrive when the owning thread dispatches, for
 * example in Pump.
 */
#include "MessageWindow.h"

#include <stdexcept>

namespace {

const wchar_t kClassName[] = L"OvTestMessageWindow";

} // namespace

MessageWindow::MessageWindow()
{
    // The class is registered once per process, by the first window; later windows reuse the
    // stored result, including a failure.
    static const ATOM registered = [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &MessageWindow::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass);
    }();
    if (!registered)
        throw std::runtime_error("cannot register the test window class");
    window_ =
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
    if (!window_)
        throw std::runtime_error("cannot create the test window");
}

MessageWindow::~MessageWindow()
{
    DestroyWindow(window_);
    // Whatever was still posted to it would otherwise meet the next test.
    Pump();
}

int MessageWindow::Count(UINT message, LPARAM lParam) const
{
    int count = 0;
    for (const Received& item : received_)
        count += item.message == message && item.lParam == lParam;
    return count;
}

void MessageWindow::Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The last argument of CreateWindowExW arrives here. Until it is stored, self is null and
        // messages get default handling. WM_NCCREATE itself must still go on to DefWindowProcW, as
        // a result of 0 would cancel the creation.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == WM_USER + 1 || message == WM_USER + 2)) {
        const Received item{message, wParam, lParam};
        self->received_.push_back(item);
        // The hook gets the local copy, which stays valid even if the hook dispatches more
        // messages and received_ grows.
        if (self->hook_)
            self->hook_(item);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
