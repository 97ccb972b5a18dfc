#include "WindowImplBase.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <new>

#include "CButtonUI.h"
#include "CContainerUI.h"
#include "CControlUI.h"
#include "SkinBuilder.h"
#include "SkinResources.h"
#include "SkinXmlParser.h"

namespace {

// The first Caption with a text, in document order.
CControlUI* FirstCaption(CControlUI* control)
{
    if (!control)
        return nullptr;
    if (std::wcscmp(control->GetClass(), L"Caption") == 0 && !control->GetText().empty())
        return control;
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) {
            if (CControlUI* found = FirstCaption(container->GetItemAt(i)))
                return found;
        }
    }
    return nullptr;
}

} // namespace

WindowImplBase::WindowImplBase() = default;

// Withdraws the two registrations that OnCreate makes with this object's pointer.
WindowImplBase::~WindowImplBase()
{
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
}

void WindowImplBase::Notify(TNotifyUI&) {}

UINT WindowImplBase::GetClassStyle() const
{
    return CS_DBLCLKS;
}

// OnCreate gives this to SkinBuilder as its source of custom controls; here it supplies none.
CControlUI* WindowImplBase::CreateControl(const std::wstring&)
{
    return nullptr;
}

UILIB_RESOURCETYPE WindowImplBase::GetResourceType() const
{
    return UILIB_FILE;
}

// With UILIB_ZIP as the resource type, an empty name makes OnCreate stop with an error.
std::wstring WindowImplBase::GetZIPFileName() const
{
    return std::wstring();
}

void WindowImplBase::FailSkin(const std::wstring& reason)
{
    std::wstring text =
        L"The window cannot be built from its skin " + GetSkinFolder() + GetSkinFile() + L":\n" + reason;
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR | MB_TOPMOST);
    std::exit(1);
}

CControlUI* WindowImplBase::BuildFromSkin()
{
    const std::wstring skin = GetSkinFolder() + GetSkinFile();
    std::string bytes;
    std::wstring error;
    if (GetResourceType() == UILIB_ZIP) {
        const std::wstring archive = GetZIPFileName();
        if (archive.empty())
            FailSkin(L"no resource archive is named");
        m_PaintManager.SetResourceArchive(archive);
        if (!CPaintManagerUI::ReadArchiveEntry(archive, skin, bytes, error))
            FailSkin(error);
    } else if (!SkinResources::Instance().ReadPlainFile(skin, bytes)) {
        FailSkin(L"the file " + CPaintManagerUI::GetResourcePath() + skin + L" cannot be read");
    }
    SkinXmlParser parser;
    std::unique_ptr<SkinXmlNode> document = parser.Parse(bytes, error);
    if (!document)
        FailSkin(error);
    SkinBuilder builder([this](const std::wstring& name) { return CreateControl(name); });
    CControlUI* root = builder.Build(*document, m_PaintManager, error);
    if (!root)
        FailSkin(error);
    return root;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // No system frame: caption and borders are drawn and hit-tested from the skin.
    LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_PaintManager.Init(m_hWnd);

    // Running out of memory anywhere in reading or building the skin is one more
    // reason the skin cannot be loaded, never an exception out of WM_CREATE.
    CControlUI* root = nullptr;
    try {
        root = BuildFromSkin();
    } catch (const std::bad_alloc&) {
        FailSkin(L"there is not enough memory to build the window");
    }
    m_PaintManager.AttachDialog(root);
    // A window made without a title takes its skin's: every top-level window has one
    // for the taskbar and for screen readers.
    if (GetWindowTextLengthW(m_hWnd) == 0) {
        if (CControlUI* caption = FirstCaption(root))
            SetWindowTextW(m_hWnd, caption->GetText().c_str());
    }
    m_PaintManager.AddNotifier(this);
    m_PaintManager.AddPreMessageFilter(this);
    if (const UINT icon = GetIconResourceId())
        SetIcon(icon);
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (create && !(create->style & WS_VISIBLE))
        m_PaintManager.PostWindowInitUnpainted();
    InitWindow();
    return 0;
}

// Clearing bHandled makes HandleMessage ignore the result and offer the message to the next stage.
// OnDestroy, OnSize, OnSysCommand and OnKeyDown do the same.
LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (IsIconic(m_hWnd))
        bHandled = FALSE;
    return wParam == 0 ? TRUE : FALSE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, BOOL&)
{
    return 0; // the client area is the whole window
}

// Counts as handled, so no system frame is drawn over the skin.
LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    return 0;
}

// These classes keep their mouse input when they lie in the caption area; over a control of
// another class the window can be dragged.
LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    return SkinHitTest(lParam, {L"Button", L"Option", L"Text", L"Edit", L"Label", L"ScrollBar", L"CheckBox"});
}

LRESULT WindowImplBase::SkinHitTest(LPARAM lParam, std::initializer_list<const wchar_t*> clientClasses) const
{
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_hWnd, &pt);
    RECT client;
    GetClientRect(m_hWnd, &client);
    if (!IsZoomed(m_hWnd)) {
        RECT box = m_PaintManager.GetSizeBox();
        bool left = pt.x < client.left + box.left, right = pt.x >= client.right - box.right;
        if (pt.y < client.top + box.top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (pt.y >= client.bottom - box.bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    RECT caption = m_PaintManager.GetCaptionRect();
    if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top
        && pt.y < caption.bottom) {
        CControlUI* control = m_PaintManager.FindControl(pt);
        if (!control)
            return HTCLIENT;
        for (const wchar_t* name : clientClasses) {
            if (std::wcscmp(control->GetClass(), name) == 0)
                return HTCLIENT;
        }
        return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    SIZE minimum = m_PaintManager.GetMinInfo();
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (minimum.cx > 0)
        info->ptMinTrackSize.x = minimum.cx;
    if (minimum.cy > 0)
        info->ptMinTrackSize.y = minimum.cy;
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM)
{
    return FALSE;
}

LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& handled)
{
    handled = false;
    if (uMsg != WM_KEYDOWN)
        return 0;
    CControlUI* focus = m_PaintManager.GetFocus();
    switch (wParam) {
    case VK_TAB:
        m_PaintManager.MoveFocus(GetKeyState(VK_SHIFT) >= 0);
        handled = true;
        return 0;
    case VK_RETURN:
        // Enter presses the push button that has the focus, as in any dialog; with
        // the focus elsewhere it is the window's default key.
        if (focus && std::wcscmp(focus->GetClass(), L"Button") == 0) {
            static_cast<CButtonUI*>(focus)->Activate();
            handled = true;
            return 0;
        }
        [[fallthrough]];
    case VK_ESCAPE: {
        LRESULT result = ResponseDefaultKeyEvent(wParam);
        handled = result != FALSE;
        return result;
    }
    default: handled = focus && focus->DoKey(static_cast<UINT>(wParam)); return 0;
    }
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    BOOL handled = TRUE;
    switch (uMsg) {
    case WM_CREATE: result = OnCreate(uMsg, wParam, lParam, handled); break;
    case WM_CLOSE: result = OnClose(uMsg, wParam, lParam, handled); break;
    case WM_DESTROY: result = OnDestroy(uMsg, wParam, lParam, handled); break;
    case WM_NCACTIVATE: result = OnNcActivate(uMsg, wParam, lParam, handled); break;
    case WM_NCCALCSIZE: result = OnNcCalcSize(uMsg, wParam, lParam, handled); break;
    case WM_NCPAINT: result = OnNcPaint(uMsg, wParam, lParam, handled); break;
    case WM_NCHITTEST: result = OnNcHitTest(uMsg, wParam, lParam, handled); break;
    case WM_GETMINMAXINFO: result = OnGetMinMaxInfo(uMsg, wParam, lParam, handled); break;
    case WM_SIZE: result = OnSize(uMsg, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: result = OnSysCommand(uMsg, wParam, lParam, handled); break;
    case WM_KEYDOWN: result = OnKeyDown(uMsg, wParam, lParam, handled); break;
    default: handled = FALSE;
    }
    if (handled)
        return result;
    handled = TRUE;
    result = HandleCustomMessage(uMsg, wParam, lParam, handled);
    if (handled)
        return result;
    if (uMsg == WM_NCDESTROY) {
        m_PaintManager.DetachWindow();
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }
    if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, result))
        return result;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}
