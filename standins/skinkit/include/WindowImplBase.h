#pragma once
#include <initializer_list>
#include <string>

#include "CPaintManagerUI.h"
#include "CWindowWnd.h"
#include "IMessageFilterUI.h"
#include "INotifyUI.h"
#include "UIResourceType.h"

class CControlUI;

// A window whose controls come from a skin document. On WM_CREATE it reads
// GetSkinFolder() + GetSkinFile() from the archive GetZIPFileName() in the resource
// path (or the file there, for UILIB_FILE), builds the controls, sizes the window as
// the skin says and calls InitWindow. A missing archive, a missing or malformed skin
// document, or too little memory to read and build it, shows a box captioned "Error"
// and ends the process with exit code 1.
// The window has no system frame: caption and sizing borders come from the skin
// through OnNcHitTest. Tab and Shift+Tab move the keyboard focus through the tab
// stops, Enter presses the focused push button, other keys go to the focused
// control; Enter (with no push button focused) and Esc go to ResponseDefaultKeyEvent.
class WindowImplBase : public CWindowWnd, public INotifyUI, public IMessageFilterUI {
public:
    WindowImplBase();
    ~WindowImplBase() override;

    virtual void InitWindow() {}
    void Notify(TNotifyUI& msg) override;
    UINT GetClassStyle() const override;
    // A control class the skin names but the toolkit does not know; none by default.
    virtual CControlUI* CreateControl(const std::wstring& className);

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Messages no other handler took; set bHandled to consume one.
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // Enter (VK_RETURN) and Esc (VK_ESCAPE); nonzero when consumed. Default: not consumed.
    virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);

    // Each handler gets the message and sets bHandled to FALSE to let the default
    // handling (the paint manager, then DefWindowProc) see it too.
    virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    // Default: SkinHitTest with the classes Button, Option, Text, Edit, Label,
    // ScrollBar and CheckBox as client area inside the caption.
    virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    // IMessageFilterUI: the keys, as the class comment says.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

    CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

protected:
    virtual std::wstring GetSkinFolder() = 0;
    virtual std::wstring GetSkinFile() = 0;
    virtual UILIB_RESOURCETYPE GetResourceType() const;
    virtual std::wstring GetZIPFileName() const;

    // Hit-test from the skin for a screen point (lParam of WM_NCHITTEST): the sizing
    // borders (unless maximised) give HTTOPLEFT ... HTRIGHT; in the caption area a
    // point over no control or over a control of one of clientClasses gives
    // HTCLIENT, over any other control HTCAPTION; elsewhere HTCLIENT.
    LRESULT SkinHitTest(LPARAM lParam, std::initializer_list<const wchar_t*> clientClasses) const;

    CPaintManagerUI m_PaintManager;

private:
    // Reads and builds the skin; the root control. Calls FailSkin for a skin that
    // cannot be loaded.
    CControlUI* BuildFromSkin();
    // Shows the "Error" box and ends the process with 1.
    [[noreturn]] void FailSkin(const std::wstring& reason);
};
