#pragma once
#include <windows.h>

// One top-level window and its window class, which it registers on first use under
// GetWindowClassName. Messages go to HandleMessage; the object outlives its window
// unless OnFinalMessage deletes it.
class CWindowWnd {
public:
    CWindowWnd();
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    virtual const wchar_t* GetWindowClassName() const = 0;
    virtual UINT GetClassStyle() const;
    // The program's icon resource of the window class and, once created, of the
    // window (big and small); 0 for none.
    virtual UINT GetIconResourceId() const { return 0; }
    bool RegisterWindowClass();

    // Owned by parent when given (an owner, not a child: the window stays top-level).
    HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = nullptr);
    HWND Create(HWND parent, const wchar_t* name, DWORD style, DWORD exStyle, const RECT& rc, HMENU menu = nullptr);

    void ShowWindow(bool show = true, bool takeFocus = true);
    // Shows the window (unless show is false: a window created hidden then stays
    // hidden, never mapped) and runs a message loop, with the owner disabled, until
    // the window is destroyed; returns the result given to Close (the wParam of the
    // WM_CLOSE that ended it; 0 when the window went without WM_CLOSE). A WM_QUIT met
    // meanwhile ends the loop and is posted again for the loops outside.
    UINT ShowModal(bool show = true);
    // Posts WM_CLOSE carrying the result.
    void Close(UINT result = IDOK);
    // Centres the window over its owner, or over the work area without one.
    void CenterWindow();
    // Big and small icon from the program's icon resource.
    void SetIcon(UINT resourceId);
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // After the window's last message (WM_NCDESTROY).
    virtual void OnFinalMessage(HWND hWnd);

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    struct ModalState;
    // Set while ShowModal runs; lives on ShowModal's stack, so that nothing of this
    // object is touched after the window's last message.
    ModalState* modal_ = nullptr;
};
