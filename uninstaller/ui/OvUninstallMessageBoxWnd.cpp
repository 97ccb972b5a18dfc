#include "OvUninstallMessageBoxWnd.h"

#include <algorithm>

#include "OvInstallLog.h"
#include "OvMessageText.h"
#include "OvUninstallModel.h"
#include "OvUninstallUIController.h"
#include "TextHelpers.h"

namespace {

const int kResultOk = 1;
const int kResultCancel = 2;
const int kResultEnter = 6;
const int kMsgMismatch = 21;

// A null from the language table becomes an empty template, which has 0 placeholders and so fits
// only an empty parameter list.
std::wstring LanguageString(int id)
{
    const wchar_t* text = CPaintManagerUI::GetMultiLanguageString(id);
    return text ? text : L"";
}

} // namespace

OvUninstallMessageBoxWnd::OvUninstallMessageBoxWnd(HWND owner)
    : OvSkinWindow(L"OvUninstallMessageBox", L"OvInstallMessageBox.xml")
{
    // Titled with the product's name, for the taskbar and screen readers; without one
    // the toolkit takes the skin's title.
    Create(owner, OvUninstallModel::Instance()->GetDisplayName().c_str(),
           WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME,
           WS_EX_APPWINDOW | WS_EX_STATICEDGE | WS_EX_TOPMOST);
}

OvUninstallMessageBoxWnd::~OvUninstallMessageBoxWnd()
{
    // Still there when its modal loop met the quit message: the program is ending by
    // that message, so the box goes as if it had been closed.
    if (m_hWnd && IsWindow(m_hWnd)) {
        // Must be set first: WM_DESTROY is sent inside DestroyWindow, and OnDestroy would
        // otherwise call Exit from within this destructor.
        closing_ = true;
        DestroyWindow(m_hWnd);
    }
}

void OvUninstallMessageBoxWnd::InitWindow()
{
    RemoveMaximizeBox();
    buttonClose_ = m_PaintManager.FindControlAs<CButtonUI>(L"ButtonClose");
    buttonOk_ = m_PaintManager.FindControlAs<CButtonUI>(L"ButtonOk");
    buttonCancel_ = m_PaintManager.FindControlAs<CButtonUI>(L"ButtonCancel");
    labelContent_ = m_PaintManager.FindControlAs<CLabelUI>(L"LabelContent");
    labelIcon_ = m_PaintManager.FindControl(L"LabelIcon");
}

void OvUninstallMessageBoxWnd::SetIconImage(const std::wstring& image)
{
    if (labelIcon_)
        labelIcon_->SetBkImage(image);
}

void OvUninstallMessageBoxWnd::ShowOkButton(bool show)
{
    if (buttonOk_)
        buttonOk_->SetVisible(show);
}

void OvUninstallMessageBoxWnd::DressCancelAsOk()
{
    if (!buttonCancel_)
        return;
    buttonCancel_->SetNormalImage(L"Ok_normal.png");
    buttonCancel_->SetHotImage(L"Ok_hover.png");
    buttonCancel_->SetPushedImage(L"Ok_click.png");
    // The caption is the skin's text over the picture: the OK button's, in its colours.
    if (buttonOk_) {
        buttonCancel_->SetText(buttonOk_->GetText());
        buttonCancel_->SetTextColor(buttonOk_->GetTextColor());
        buttonCancel_->SetHotTextColor(buttonOk_->GetHotTextColor());
    }
}

void OvUninstallMessageBoxWnd::SetMessage(int messageId, const std::vector<std::wstring>& parameters)
{
    if (!labelContent_)
        return;
    const std::wstring messageTemplate = LanguageString(messageId);
    std::wstring text;
    if (OvMessageText::Fill(messageTemplate, parameters, text)) {
        labelContent_->SetText(text);
        labelContent_->SetToolTip(text);
        FitToText();
        return;
    }
    labelContent_->SetText(LanguageString(kMsgMismatch));
    FitToText();
    OvInstallLog::Instance()->Info(L"id: " + IntText(messageId) + L", Message Box Content" + messageTemplate
                                   + L", Parameter num: "
                                   + UnsignedText(static_cast<unsigned long>(parameters.size())));
}

void OvUninstallMessageBoxWnd::FitToText()
{
    if (!labelContent_ || !m_hWnd)
        return;
    m_PaintManager.UpdateLayout();
    const RECT label = labelContent_->GetPos();
    const RECT padding = labelContent_->GetTextPadding();
    const int width = (label.right - label.left) - padding.left - padding.right;
    const int height = (label.bottom - label.top) - padding.top - padding.bottom;
    if (width <= 0 || height <= 0)
        return;
    RECT box;
    GetWindowRect(m_hWnd, &box);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    const int widest = std::max(boxWidth, static_cast<int>(work.right - work.left) * 5 / 8);
    // Wider in steps until the text fits the label's height or the box is as wide as
    // it may be; a box whose text fits stays as the skin made it.
    const int step = std::max(8, boxWidth / 10);
    int extraWidth = 0;
    SIZE needed = labelContent_->MeasureText(width);
    while (needed.cy > height && boxWidth + extraWidth < widest) {
        extraWidth = std::min(extraWidth + step, widest - boxWidth);
        needed = labelContent_->MeasureText(width + extraWidth);
    }
    if (needed.cy <= height && extraWidth == 0)
        return;
    const int newHeight = std::min(boxHeight + std::max(0, static_cast<int>(needed.cy) - height),
                                   static_cast<int>(work.bottom - work.top));
    SetWindowPos(m_hWnd, nullptr, 0, 0, boxWidth + extraWidth, newHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OvUninstallMessageBoxWnd::Notify(TNotifyUI& msg)
{
    if (msg.sType == L"click" && msg.pSender) {
        const std::wstring& name = msg.pSender->GetName();
        if (EqualsIgnoringCase(name, L"ButtonClose"))
            Close(kResultCancel);
        else if (EqualsIgnoringCase(name, L"ButtonOk"))
            Close(kResultOk);
        else if (EqualsIgnoringCase(name, L"ButtonCancel"))
            Close(kResultCancel);
    }
    WindowImplBase::Notify(msg);
}

LRESULT OvUninstallMessageBoxWnd::ResponseDefaultKeyEvent(WPARAM wParam)
{
    if (wParam == VK_ESCAPE) {
        Close(kResultCancel);
        return TRUE;
    }
    if (wParam == VK_RETURN) {
        // Enter gives 6 and not 1, so a caller that treats Enter as consent has to accept both
        // values.
        Close(kResultEnter);
        return TRUE;
    }
    return FALSE;
}

LRESULT OvUninstallMessageBoxWnd::OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    // Windows uses the low four bits of this wParam itself, so they are masked off: 0xF063 becomes
    // 0xF060, which is SC_CLOSE.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        Close(kResultCancel);
        return 0;
    }
    bHandled = FALSE;
    return 0;
}

LRESULT OvUninstallMessageBoxWnd::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // Marks the coming destroy as expected. With bHandled at FALSE the message goes on to the
    // default handling, which destroys the window.
    closing_ = true;
    bHandled = FALSE;
    return 0;
}

LRESULT OvUninstallMessageBoxWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;
    // An announced destroy uses up the flag and leaves the process running. Any other one goes on
    // to Exit, which does not return.
    if (closing_) {
        closing_ = false;
        return 0;
    }
    OvUninstallUIController::Instance()->Exit(0);
    return 0;
}

LRESULT OvUninstallMessageBoxWnd::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    return SkinHitTest(lParam, {L"Button", L"Label"});
}
