#include "CPaintManagerUI.h"

#include <windowsx.h>

#include <algorithm>

#include "CControlUI.h"
#include "CLabelUI.h"
#include "GdiplusSession.h"
#include "SkinAccessibility.h"
#include "SkinFocusChain.h"
#include "SkinFontTable.h"
#include "SkinImageCache.h"
#include "SkinInstalledFonts.h"
#include "SkinLanguageTable.h"
#include "SkinResources.h"
#include "SkinToolTip.h"
#include "SkinWindowList.h"
#include "TEventUI.h"

CPaintManagerUI::CPaintManagerUI()
    : fonts_(new SkinFontTable(SkinInstalledFonts::System())), images_(new SkinImageCache()),
      toolTip_(new SkinToolTip()), accessibility_(new SkinAccessibility(*this))
{}

CPaintManagerUI::~CPaintManagerUI()
{
    DetachWindow();
    CControlUI* root = root_;
    root_ = nullptr;
    delete root;
}

void CPaintManagerUI::SetInstance(HINSTANCE instance)
{
    SkinResources::Instance().SetInstance(instance);
}

HINSTANCE CPaintManagerUI::GetInstance()
{
    return SkinResources::Instance().GetInstance();
}

void CPaintManagerUI::SetResourcePath(const std::wstring& path)
{
    SkinResources::Instance().SetResourcePath(path);
}

const std::wstring& CPaintManagerUI::GetResourcePath()
{
    return SkinResources::Instance().GetResourcePath();
}

void CPaintManagerUI::MessageLoop()
{
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // This is the member function, which runs the filters. A message that a filter handled is
        // neither translated nor dispatched.
        if (!TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool CPaintManagerUI::TranslateMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return false;
    CPaintManagerUI* manager = SkinWindowList::Instance().Find(msg->hwnd);
    return manager && manager->FilterPreMessage(msg);
}

bool CPaintManagerUI::FilterPreMessage(const MSG* msg)
{
    // A copy: a filter may close windows and so change the list.
    std::vector<IMessageFilterUI*> filters = preFilters_;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        filter->MessageHandler(msg->message, msg->wParam, msg->lParam, handled);
        if (handled)
            return true;
    }
    return false;
}

void CPaintManagerUI::Term()
{
    SkinResources::Instance().CloseArchives();
    GdiplusSession::Stop();
}

const wchar_t* CPaintManagerUI::GetMultiLanguageString(int id)
{
    return SkinLanguageTable::Instance().Get(id);
}

void CPaintManagerUI::AddMultiLanguageString(int id, const std::wstring& text)
{
    SkinLanguageTable::Instance().Set(id, text);
}

void CPaintManagerUI::RemoveAllMultiLanguageString()
{
    SkinLanguageTable::Instance().Clear();
}

bool CPaintManagerUI::ReadArchiveEntry(const std::wstring& archiveName, const std::wstring& entry, std::string& data,
                                       std::wstring& error)
{
    return SkinResources::Instance().ReadArchiveEntry(archiveName, entry, data, error);
}

void CPaintManagerUI::SetResourceArchive(const std::wstring& archiveName)
{
    images_->SetArchive(archiveName);
}

const std::wstring& CPaintManagerUI::GetResourceArchive() const
{
    return images_->GetArchive();
}

void CPaintManagerUI::Init(HWND window)
{
    DetachWindow();
    window_ = window;
    if (window_) {
        SkinWindowList::Instance().Add(this);
        dpi_ = DpiOf(window_);
        fonts_->SetDpi(dpi_);
    }
}

void CPaintManagerUI::DetachWindow()
{
    accessibility_->Detach();
    toolTip_->Destroy();
    SkinWindowList::Instance().Remove(this);
    window_ = nullptr;
    hot_ = nullptr;
    captured_ = nullptr;
    focus_ = nullptr;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root)
{
    if (!root)
        return false;
    CControlUI* old = root_;
    hot_ = nullptr;
    captured_ = nullptr;
    focus_ = nullptr;
    root_ = root;
    delete old;
    root_->SetManager(this, nullptr);
    needUpdate_ = true;
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
    return true;
}

CControlUI* CPaintManagerUI::FindControl(const std::wstring& name) const
{
    // An empty name would match the first control that has no name, so it finds nothing instead.
    return root_ && !name.empty() ? root_->FindControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const
{
    return root_ ? root_->FindControlAt(pt) : nullptr;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier)
{
    // A notifier is kept once, so adding it again does not double its messages.
    if (notifier && std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end())
        notifiers_.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier)
{
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter)
{
    if (filter && std::find(preFilters_.begin(), preFilters_.end(), filter) == preFilters_.end())
        preFilters_.push_back(filter);
}

void CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter)
{
    preFilters_.erase(std::remove(preFilters_.begin(), preFilters_.end(), filter), preFilters_.end());
}

void CPaintManagerUI::SendNotify(CControlUI* control, const std::wstring& type, WPARAM wParam, LPARAM lParam)
{
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.dwTimestamp = GetTickCount();
    DWORD pos = GetMessagePos();
    msg.ptMouse = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    if (window_)
        ScreenToClient(window_, &msg.ptMouse);
    if (control)
        control->OnNotify(&msg);
    std::vector<INotifyUI*> notifiers = notifiers_;
    for (INotifyUI* notifier : notifiers)
        notifier->Notify(msg);
}

void CPaintManagerUI::SetInitSize(int cx, int cy)
{
    initSize_ = {cx, cy};
    if (window_)
        SetWindowPos(window_, nullptr, 0, 0, Scale(cx), Scale(cy), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

int CPaintManagerUI::DpiOf(HWND window)
{
    // GetDpiForWindow exists from Windows 10 1607 on; before, the system's DPI is all.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (window && dpiForWindow) {
        if (const UINT dpi = dpiForWindow(window))
            return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int CPaintManagerUI::AddFont(const std::wstring& faceNames, int size, bool bold, bool underline, bool italic,
                             bool isDefault)
{
    return fonts_->Add(faceNames, size, bold, underline, italic, isDefault);
}

HFONT CPaintManagerUI::GetFont(int index) const
{
    return fonts_->Get(index);
}

int CPaintManagerUI::GetFontCount() const
{
    return fonts_->Count();
}

SkinImage* CPaintManagerUI::GetImage(const std::wstring& file, int* percent)
{
    const SkinImageCache::Picture picture = images_->Get(file, MulDiv(100, dpi_, 96));
    if (percent)
        *percent = picture.percent;
    return picture.image;
}

void CPaintManagerUI::Invalidate(const RECT& rc)
{
    if (window_ && !painting_)
        InvalidateRect(window_, &rc, FALSE);
}

void CPaintManagerUI::SetFocus(CControlUI* control)
{
    if (control && (control->GetManager() != this || !control->IsTabStop()))
        return;
    if (control == focus_)
        return;
    CControlUI* old = focus_;
    focus_ = control;
    POINT nowhere = {0, 0};
    if (old)
        SendEvent(old, UIEVENT_KILLFOCUS, nowhere, 0);
    if (focus_)
        SendEvent(focus_, UIEVENT_SETFOCUS, nowhere, 0);
    FocusMoved();
}

void CPaintManagerUI::MoveFocus(bool forward)
{
    SetFocus(SkinFocusChain::Next(root_, focus_, forward));
}

void CPaintManagerUI::FocusMoved()
{
    // The mark moved: the whole window is cheaper to repaint than to track.
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
    NotifyAccessible(EVENT_OBJECT_FOCUS, GetAccessibleFocus());
}

std::vector<CControlUI*> CPaintManagerUI::GetAccessibleControls() const
{
    return accessibility_->Controls();
}

long CPaintManagerUI::GetAccessibleId(const CControlUI* control) const
{
    return accessibility_->IdOf(control);
}

CControlUI* CPaintManagerUI::GetAccessibleFocus() const
{
    return accessibility_->Focus();
}

CControlUI* CPaintManagerUI::GetAccessibleControlAt(POINT pt) const
{
    return accessibility_->ControlAt(pt);
}

bool CPaintManagerUI::FocusAccessible(CControlUI* control)
{
    return accessibility_->GiveFocus(control);
}

void CPaintManagerUI::PostAccessibleAction(CControlUI* control)
{
    accessibility_->PostAction(control);
}

void CPaintManagerUI::NotifyAccessible(DWORD event, const CControlUI* control)
{
    accessibility_->Notify(event, control, painting_);
}

void CPaintManagerUI::UpdateLayout()
{
    if (needUpdate_)
        Layout();
}

void CPaintManagerUI::ReleaseControl(CControlUI* control)
{
    if (focus_ == control)
        focus_ = nullptr;
    if (hot_ == control)
        hot_ = nullptr;
    if (captured_ == control) {
        captured_ = nullptr;
        if (window_ && GetCapture() == window_)
            ReleaseCapture();
    }
}

void CPaintManagerUI::Layout()
{
    if (!root_ || !window_)
        return;
    RECT client;
    GetClientRect(window_, &client);
    painting_ = true; // layout changes invalidate nothing: all is painted next
    root_->SetPos(client);
    painting_ = false;
    needUpdate_ = false;
}

void CPaintManagerUI::Paint(HDC target, const RECT& rcPaint)
{
    if (needUpdate_)
        Layout();
    RECT client;
    GetClientRect(window_, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    // Drawn off screen first so that nothing flickers.
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(memory, &rcPaint, background);
    DeleteObject(background);
    painting_ = true;
    if (root_)
        root_->DoPaint(memory, rcPaint);
    if (focus_ && focus_->IsShown()) {
        RECT mark = focus_->GetFocusRect(memory);
        if (mark.right > mark.left && mark.bottom > mark.top) {
            SetTextColor(memory, RGB(0, 0, 0));
            SetBkColor(memory, RGB(255, 255, 255));
            DrawFocusRect(memory, &mark);
        }
    }
    painting_ = false;
    BitBlt(target, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top, memory,
           rcPaint.left, rcPaint.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void CPaintManagerUI::SendEvent(CControlUI* control, int type, POINT pt, WPARAM wParam)
{
    if (!control)
        return;
    TEventUI event;
    event.Type = static_cast<UIEVENT_TYPE>(type);
    event.pSender = control;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.dwTimestamp = GetTickCount();
    control->DoEvent(event);
}

void CPaintManagerUI::ShowToolTip(CControlUI* control)
{
    if (!window_)
        return;
    if (!control || control->GetToolTip().empty()) {
        toolTip_->Hide();
        return;
    }
    // A tooltip that only repeats a text shown whole would say nothing new.
    const auto* label = dynamic_cast<const CLabelUI*>(control);
    if (label && control->GetToolTip() == control->GetText() && label->ShowsWholeText()) {
        toolTip_->Hide();
        return;
    }
    POINT below = {control->GetPos().left, control->GetPos().bottom + 2};
    ClientToScreen(window_, &below);
    toolTip_->Show(window_, control->GetToolTip(), below, Scale(400));
}

HWND CPaintManagerUI::GetToolTipWindow() const
{
    return toolTip_->GetWindow();
}

void CPaintManagerUI::SetHot(CControlUI* control, POINT pt)
{
    if (control == hot_)
        return;
    ShowToolTip(nullptr);
    CControlUI* old = hot_;
    hot_ = control;
    if (old)
        SendEvent(old, UIEVENT_MOUSELEAVE, pt, 0);
    if (hot_)
        SendEvent(hot_, UIEVENT_MOUSEENTER, pt, 0);
}

namespace {

UINT WindowInitMessage()
{
    static const UINT message = RegisterWindowMessageW(L"skinkit windowinit unpainted");
    return message;
}

} // namespace

void CPaintManagerUI::PostWindowInitUnpainted()
{
    if (window_)
        PostMessageW(window_, WindowInitMessage(), 0, 0);
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!window_)
        return false;
    if (accessibility_->HandleMessage(uMsg, wParam, lParam, result))
        return true;
    if (uMsg == WindowInitMessage()) {
        if (!firstPaintDone_ && root_ && !IsWindowVisible(window_)) {
            firstPaintDone_ = true;
            SendNotify(root_, L"windowinit");
        }
        result = 0;
        return true;
    }
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uMsg) {
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT: {
        RECT update;
        if (GetUpdateRect(window_, &update, FALSE)) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window_, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(window_, &ps);
        } else {
            // A WM_PAINT sent on purpose, with nothing invalid: paint everything.
            GetClientRect(window_, &update);
            HDC dc = GetDC(window_);
            Paint(dc, update);
            ReleaseDC(window_, dc);
        }
        if (!firstPaintDone_ && root_) {
            firstPaintDone_ = true;
            SendNotify(root_, L"windowinit");
        }
        result = 0;
        return true;
    }
    case WM_SIZE:
        needUpdate_ = true;
        InvalidateRect(window_, nullptr, FALSE);
        return false;
    case WM_DPICHANGED: {
        // Made again for the new DPI, at the size and place the system suggests.
        dpi_ = LOWORD(wParam) ? LOWORD(wParam) : dpi_;
        fonts_->SetDpi(dpi_);
        images_->Clear();
        needUpdate_ = true;
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        if (suggested)
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(window_, nullptr, FALSE);
        result = 0;
        return true;
    }
    case WM_MOUSEMOVE: {
        if (!mouseTracking_) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, window_, HOVER_DEFAULT};
            mouseTracking_ = TrackMouseEvent(&track) != FALSE;
        }
        if (captured_) {
            SendEvent(captured_, UIEVENT_MOUSEMOVE, pt, wParam);
        } else {
            CControlUI* control = FindControl(pt);
            SetHot(control, pt);
            if (hot_)
                SendEvent(hot_, UIEVENT_MOUSEMOVE, pt, wParam);
        }
        return false;
    }
    case WM_MOUSEHOVER:
        // Hover is reported once; the next move asks for it again.
        mouseTracking_ = false;
        ShowToolTip(FindControl(pt));
        return false;
    case WM_MOUSELEAVE:
        mouseTracking_ = false;
        ShowToolTip(nullptr);
        if (!captured_)
            SetHot(nullptr, pt);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        ::SetFocus(window_);
        CControlUI* control = FindControl(pt);
        if (!control || !control->IsEnabled())
            return false;
        // A click gives the focus to the tab stop it lands in (a tree view's node
        // becomes its current one).
        if (CControlUI* stop = SkinFocusChain::StopHolding(control)) {
            SetFocus(stop);
            stop->OnFocusFrom(control);
        }
        SetHot(control, pt);
        captured_ = control;
        SetCapture(window_);
        SendEvent(control, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam);
        return false;
    }
    case WM_LBUTTONUP: {
        CControlUI* control = captured_;
        captured_ = nullptr;
        if (GetCapture() == window_)
            ReleaseCapture();
        // Last: the control's click may close the window.
        if (control)
            SendEvent(control, UIEVENT_BUTTONUP, pt, wParam);
        return false;
    }
    case WM_MOUSEWHEEL: {
        ScreenToClient(window_, &pt);
        if (CControlUI* control = FindControl(pt))
            SendEvent(control, UIEVENT_SCROLLWHEEL, pt, wParam);
        return false;
    }
    default: return false;
    }
}
