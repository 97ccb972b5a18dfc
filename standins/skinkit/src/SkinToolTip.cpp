/*
 * Shows one tracking tooltip at a point the caller picks. Show creates the window when there is
 * none and registers a single tool, then sets width, text and position before activating it, so
 * the tip appears complete. Hide deactivates the tool but keeps the window for reuse, while
 * Destroy gives it up.
 */
#include "SkinToolTip.h"

#include <commctrl.h>

#include "SkinResources.h"

namespace {

TOOLINFOW Tool(HWND owner)
{
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner;
    tool.uId = 1;
    return tool;
}

} // namespace

SkinToolTip::~SkinToolTip()
{
    Destroy();
}

void SkinToolTip::Destroy()
{
    // Windows destroys an owned popup together with its owner, so the handle may already be dead
    // here.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    owner_ = nullptr;
    text_.clear();
}

void SkinToolTip::Hide()
{
    if (window_) {
        TOOLINFOW tool = Tool(owner_);
        SendMessageW(window_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    }
    text_.clear();
}

void SkinToolTip::Show(HWND owner, const std::wstring& text, POINT screenPoint, int maxWidth)
{
    if (text.empty() || !owner) {
        Hide();
        return;
    }
    // The window is owned by the old owner and its tool is registered under that handle, so
    // another owner needs a new one.
    if (window_ && owner != owner_)
        Destroy();
    TOOLINFOW tool = Tool(owner);
    if (!window_) {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                  SkinResources::Instance().GetInstance(), nullptr);
        if (!window_)
            return;
        owner_ = owner;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    SendMessageW(window_, TTM_SETMAXTIPWIDTH, 0, maxWidth);
    text_ = text;
    // lpszText is not const, hence the address of the first character; the text cannot be empty at
    // this point.
    tool.lpszText = &text_[0];
    SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(window_, TTM_TRACKPOSITION, 0, MAKELPARAM(screenPoint.x, screenPoint.y));
    SendMessageW(window_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}
