#include "OvUninstallComplete.h"

#include <shellapi.h>

#include "CControlUI.h"
#include "IUninstallModel.h"
#include "OvUninstallCmdParse.h"

const wchar_t OvUninstallComplete::kMakerWebAddress[] = L"https://www.brelmont.example/";

OvUninstallComplete::OvUninstallComplete(IUninstallModel& model)
    : OvSkinWindow(L"OvUninstallComplete", L"OvUninstallComplete.xml", &model)
{}

OvUninstallComplete::~OvUninstallComplete()
{
    PostQuitMessage(0);
}

void OvUninstallComplete::InitWindow()
{
    RemoveMaximizeBox();
    // Silent: made hidden; it goes at once, unseen.
    if (OvUninstallCmdParse::Instance()->IsSilent())
        Close(1);
}

void OvUninstallComplete::OpenWebSite()
{
    // A browser that does not start is no reason to keep the window.
    ShellExecuteW(nullptr, L"Open", kMakerWebAddress, nullptr, nullptr, SW_SHOWNORMAL);
}

void OvUninstallComplete::Notify(TNotifyUI& msg)
{
    if (msg.sType == L"click" && msg.pSender) {
        // Exact names: another letter case is another control.
        const std::wstring& name = msg.pSender->GetName();
        if (name == L"ButtonClose") {
            Close(1);
        } else if (name == L"ButtonMin") {
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (name == L"ButtonAccess") {
            OpenWebSite();
            Close(1);
        }
    }
    WindowImplBase::Notify(msg);
}

LRESULT OvUninstallComplete::ResponseDefaultKeyEvent(WPARAM wParam)
{
    if (wParam == VK_ESCAPE) {
        Close(1);
        return TRUE;
    }
    if (wParam == VK_RETURN) {
        OpenWebSite();
        Close(1);
        return TRUE;
    }
    return FALSE;
}

LRESULT OvUninstallComplete::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    bHandled = TRUE;
    return SkinHitTest(lParam, {L"Button"});
}
