#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "IMessageFilterUI.h"
#include "INotifyUI.h"
#include "TNotifyUI.h"

class CControlUI;
class SkinAccessibility;
class SkinFontTable;
class SkinImage;
class SkinImageCache;
class SkinToolTip;

// The controls of one window: paints them, lays them out, routes the mouse to them
// and sends their notifications to the window; its fonts, pictures and tooltip are
// kept by parts of their own. Its static part is the face of what all windows share
// (SkinResources, SkinLanguageTable, SkinWindowList): the instance, the resource
// path, the open archives, the multi-language table and the message loop.
class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Process-wide settings.
    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();
    // Folder of the resource archives and skin files; a trailing backslash is added
    // when missing.
    static void SetResourcePath(const std::wstring& path);
    static const std::wstring& GetResourcePath();

    // The thread's message loop until WM_QUIT, with TranslateMessage below.
    static void MessageLoop();
    // Gives the window a message is for (or its top-level window) the first look at
    // it: its pre-message filters see keyboard messages (the windows' default keys).
    // True when the message was consumed and must not be dispatched.
    static bool TranslateMessage(const MSG* msg);
    // Frees the archives, images and fonts kept for all windows and shuts GDI+ down.
    // Windows still open keep working with the defaults.
    static void Term();

    // Multi-language table: the texts of MultiLanguage elements, by id. None (null)
    // for an id never defined. The pointer stays valid until the id is defined
    // again or the table is emptied.
    static const wchar_t* GetMultiLanguageString(int id);
    static void AddMultiLanguageString(int id, const std::wstring& text);
    static void RemoveAllMultiLanguageString();

    // Reads an entry of the archive named archiveName in the resource path; the
    // archive stays open (and cached) until Term. False with error set on failure.
    static bool ReadArchiveEntry(const std::wstring& archiveName, const std::wstring& entry, std::string& data,
                                 std::wstring& error);

    // Per window.
    void Init(HWND window);
    // The window is gone (WM_NCDESTROY): forget its handle, which Windows may reuse.
    void DetachWindow();
    HWND GetPaintWindow() const { return window_; }
    // Takes ownership of the root control; the previous one is deleted.
    bool AttachDialog(CControlUI* root);
    CControlUI* GetRoot() const { return root_; }
    // Images named by the window's controls are read from this archive.
    void SetResourceArchive(const std::wstring& archiveName);
    const std::wstring& GetResourceArchive() const;

    CControlUI* FindControl(const std::wstring& name) const;
    CControlUI* FindControl(POINT pt) const;
    // FindControl with a type check: none when the control is missing or of another kind.
    template <class T>
    T* FindControlAs(const std::wstring& name) const
    {
        return dynamic_cast<T*>(FindControl(name));
    }

    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void AddPreMessageFilter(IMessageFilterUI* filter);
    void RemovePreMessageFilter(IMessageFilterUI* filter);
    // Sends the notification to the control's OnNotify handlers, then to every notifier.
    void SendNotify(CControlUI* control, const std::wstring& type, WPARAM wParam = 0, LPARAM lParam = 0);

    // The window's DPI (96 before it has a window): skin sizes, fonts and pictures
    // are made for it. Scale turns a skin size (pixels at 96 DPI) into the window's
    // pixels. A window that moves to a monitor of another DPI (WM_DPICHANGED) is made
    // again for it.
    int GetDpi() const { return dpi_; }
    int Scale(int value) const { return MulDiv(value, dpi_, 96); }
    RECT Scale(RECT rc) const { return {Scale(rc.left), Scale(rc.top), Scale(rc.right), Scale(rc.bottom)}; }
    // The DPI of a window: its monitor's where the system knows it, else the system's.
    static int DpiOf(HWND window);

    // Window settings from the skin's Window element, set in skin units and answered
    // in the window's pixels.
    SIZE GetInitSize() const { return {Scale(initSize_.cx), Scale(initSize_.cy)}; }
    void SetInitSize(int cx, int cy);
    SIZE GetMinInfo() const { return {Scale(minInfo_.cx), Scale(minInfo_.cy)}; }
    void SetMinInfo(int cx, int cy) { minInfo_ = {cx, cy}; }
    // Caption area: left, top, right insets and height from the top.
    RECT GetCaptionRect() const { return Scale(captionRect_); }
    void SetCaptionRect(RECT rc) { captionRect_ = rc; }
    // Width of the sizing borders: left, top, right, bottom.
    RECT GetSizeBox() const { return Scale(sizeBox_); }
    void SetSizeBox(RECT rc) { sizeBox_ = rc; }

    // Fonts of the window, by index in the skin's order; -1 or an unknown index gives
    // the default font.
    int AddFont(const std::wstring& faceNames, int size, bool bold, bool underline, bool italic, bool isDefault);
    HFONT GetFont(int index) const;
    int GetFontCount() const;

    // The decoded picture named file in this window's archive, or none; for the
    // window's DPI the form drawn for it when the archive has one (percent: how many
    // of its pixels there are per 100 of the plain picture's).
    SkinImage* GetImage(const std::wstring& file, int* percent = nullptr);

    void Invalidate(const RECT& rc);
    void NeedUpdate() { needUpdate_ = true; }
    // A window created hidden is never painted: once its message loop runs it gets
    // "windowinit" all the same (unless it was shown and painted meanwhile).
    void PostWindowInitUnpainted();
    // Handles painting, sizing and the mouse for the controls. True when handled.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Keyboard focus: the control that has it (none at first), marked with a dotted
    // rectangle. SetFocus takes a tab stop (or none); MoveFocus goes to the next or
    // previous one, as Tab and Shift+Tab do.
    CControlUI* GetFocus() const { return focus_; }
    void SetFocus(CControlUI* control);
    void MoveFocus(bool forward);
    // The focused control moved its focus inside itself (a tree view's current node).
    void FocusMoved();
    // Lays the controls out now instead of before the next paint.
    void UpdateLayout();

    // Screen readers (SkinAccessibility, SkinAccessible): the controls told, in document order
    // (child ids 1, 2, ...), a control's id (0 for none), the one with the focus,
    // the one at a client point.
    std::vector<CControlUI*> GetAccessibleControls() const;
    long GetAccessibleId(const CControlUI* control) const;
    CControlUI* GetAccessibleFocus() const;
    CControlUI* GetAccessibleControlAt(POINT pt) const;
    // Gives a told control the focus (a tree node: its tree, and the node current).
    bool FocusAccessible(CControlUI* control);
    // Carries out the control's default action once the window handles its messages.
    void PostAccessibleAction(CControlUI* control);
    // Tells listening readers of a change (EVENT_OBJECT_...) of a shown window.
    void NotifyAccessible(DWORD event, const CControlUI* control);

    CControlUI* GetHotControl() const { return hot_; }
    // Shows the control's tooltip below it (none hides the tooltip); the mouse
    // resting over a control does this by itself. A tooltip that is the text of a
    // label showing all of it is not shown.
    void ShowToolTip(CControlUI* control);
    // The tooltip window, once a tooltip has been shown.
    HWND GetToolTipWindow() const;
    // Forgets pointers to a control that is being deleted.
    void ReleaseControl(CControlUI* control);

private:
    void Paint(HDC target, const RECT& rcPaint);
    void Layout();
    void SetHot(CControlUI* control, POINT pt);
    void SendEvent(CControlUI* control, int type, POINT pt, WPARAM wParam);
    bool FilterPreMessage(const MSG* msg);

    HWND window_ = nullptr;
    CControlUI* root_ = nullptr;
    std::vector<INotifyUI*> notifiers_;
    std::vector<IMessageFilterUI*> preFilters_;
    std::unique_ptr<SkinFontTable> fonts_;
    std::unique_ptr<SkinImageCache> images_;
    SIZE initSize_ = {0, 0};
    SIZE minInfo_ = {0, 0};
    RECT captionRect_ = {0, 0, 0, 0};
    RECT sizeBox_ = {0, 0, 0, 0};
    bool needUpdate_ = true;
    bool firstPaintDone_ = false;
    bool painting_ = false;
    bool mouseTracking_ = false;
    CControlUI* hot_ = nullptr;
    CControlUI* focus_ = nullptr;
    int dpi_ = 96;
    CControlUI* captured_ = nullptr;
    std::unique_ptr<SkinToolTip> toolTip_;
    std::unique_ptr<SkinAccessibility> accessibility_;
};
