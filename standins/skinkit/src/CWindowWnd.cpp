#include "CWindowWnd.h"

#include "CPaintManagerUI.h"

// Lives on ShowModal's stack, so it can still be read when the window object has been deleted
// during the loop.
struct CWindowWnd::ModalState {
    HWND owner = nullptr;
    bool ownerWasEnabled = false;
    bool ownerRestored = false;
    UINT result = 0;
};

namespace {

void RestoreOwner(HWND owner, bool wasEnabled)
{
    if (owner && wasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
}

} // namespace

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd()
{
    // The window must not call into a deleted object.
    if (m_hWnd && IsWindow(m_hWnd))
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
}

UINT CWindowWnd::GetClassStyle() const
{
    return 0;
}

bool CWindowWnd::RegisterWindowClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = GetClassStyle();
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    if (const UINT icon = GetIconResourceId()) {
        // Shared icons: the class keeps them for as long as the program runs.
        wc.hIcon = static_cast<HICON>(
            LoadImageW(wc.hInstance, MAKEINTRESOURCEW(icon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        wc.hIconSm =
            static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    }
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu)
{
    if (m_hWnd && IsWindow(m_hWnd))
        return nullptr;
    if (!RegisterWindowClass())
        return nullptr;
    m_hWnd = CreateWindowExW(exStyle, GetWindowClassName(), name ? name : L"", style, x, y, cx, cy, parent, menu,
                             CPaintManagerUI::GetInstance(), this);
    return m_hWnd;
}

HWND CWindowWnd::Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, const RECT& rc, HMENU menu)
{
    return Create(parent, name, style, exStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, menu);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus)
{
    if (!m_hWnd)
        return;
    ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal(bool show)
{
    HWND self = m_hWnd;
    if (!self || !IsWindow(self))
        return 0;
    ModalState state;
    state.owner = GetWindow(self, GW_OWNER);
    state.ownerWasEnabled = state.owner && IsWindowEnabled(state.owner);
    modal_ = &state;
    if (show)
        ::ShowWindow(self, SW_SHOWNORMAL);
    if (state.owner)
        EnableWindow(state.owner, FALSE);
    MSG msg = {};
    bool quit = false;
    while (IsWindow(self)) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            break;
        }
        if (got < 0)
            break;
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The object may be gone with its window; only the stack is read from here on.
    if (IsWindow(self))
        modal_ = nullptr;
    if (!state.ownerRestored) {
        RestoreOwner(state.owner, state.ownerWasEnabled);
        if (state.owner && IsWindow(state.owner))
            SetFocus(state.owner);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
    return state.result;
}

void CWindowWnd::Close(UINT result)
{
    if (m_hWnd && IsWindow(m_hWnd))
        ::PostMessageW(m_hWnd, WM_CLOSE, result, 0);
}

void CWindowWnd::CenterWindow()
{
    if (!m_hWnd)
        return;
    RECT window;
    GetWindowRect(m_hWnd, &window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT area = monitor.rcWork;
    RECT center = area;
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &center);
    int width = window.right - window.left, height = window.bottom - window.top;
    int x = (center.left + center.right) / 2 - width / 2;
    int y = (center.top + center.bottom) / 2 - height / 2;
    if (x + width > area.right)
        x = area.right - width;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (x < area.left)
        x = area.left;
    if (y < area.top)
        y = area.top;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT resourceId)
{
    if (!m_hWnd)
        return;
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    HANDLE big = LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                            GetSystemMetrics(SM_CYICON), LR_SHARED);
    HANDLE small = LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                              GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    if (big)
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small)
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void CWindowWnd::ResizeClient(int cx, int cy)
{
    if (!m_hWnd)
        return;
    RECT client, window;
    GetClientRect(m_hWnd, &client);
    GetWindowRect(m_hWnd, &window);
    int frameX = (window.right - window.left) - client.right;
    int frameY = (window.bottom - window.top) - client.bottom;
    if (cx < 0)
        cx = client.right;
    if (cy < 0)
        cy = client.bottom;
    SetWindowPos(m_hWnd, nullptr, 0, 0, cx + frameX, cy + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

LRESULT CALLBACK CWindowWnd::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto* create = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        self = static_cast<CWindowWnd*>(create->lpCreateParams);
        if (self) {
            self->m_hWnd = hWnd;
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    if (!self)
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    if (self->modal_) {
        if (uMsg == WM_CLOSE)
            self->modal_->result = static_cast<UINT>(wParam);
        // Enabled again before the box is hidden, as a dialog's end does: the window
        // that loses the activation hands it to its owner only if the owner is enabled
        // by then, and hiding comes before the destruction's messages.
        const bool hiding =
            uMsg == WM_WINDOWPOSCHANGING && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0;
        const bool showing =
            uMsg == WM_WINDOWPOSCHANGING && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) != 0;
        if ((hiding || uMsg == WM_DESTROY) && !self->modal_->ownerRestored) {
            RestoreOwner(self->modal_->owner, self->modal_->ownerWasEnabled);
            self->modal_->ownerRestored = true;
        } else if (showing && self->modal_->ownerRestored && self->modal_->owner) {
            // Shown again while its loop still runs: modal again.
            EnableWindow(self->modal_->owner, FALSE);
            self->modal_->ownerRestored = false;
        }
    }
    if (uMsg == WM_NCDESTROY) {
        LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->modal_ = nullptr;
        self->OnFinalMessage(hWnd);
        return result;
    }
    return self->HandleMessage(uMsg, wParam, lParam);
}
