#include "OvUninstallComplete.h"

#include <shellapi.h>

#include <vector>

#include "CControlUI.h"
#include "IUninstallModel.h"
#include "LockedFiles.h"
#include "OvInstallLog.h"
#include "OvLanguageText.h"
#include "OvUninstallCmdParse.h"
#include "TextHelpers.h"

const wchar_t OvUninstallComplete::kMakerWebAddress[] = L"https://www.brelmont.example/";

OvUninstallComplete::OvUninstallComplete(IUninstallModel& model)
    : OvSkinWindow(L"OvUninstallComplete", L"OvUninstallComplete.xml", &model), model_(model)
{}

OvUninstallComplete::~OvUninstallComplete()
{
    PostQuitMessage(0);
}

namespace {
// "Files still in use, to be deleted when you restart your computer: %s".
const int kStringRestart = 58;
} // namespace

void OvUninstallComplete::InitWindow()
{
    RemoveMaximizeBox();
    ShowRestartNotice();
    // Silent: made hidden; it goes at once, unseen.
    if (OvUninstallCmdParse::Instance()->IsSilent())
        Close(1);
}

void OvUninstallComplete::ShowRestartNotice()
{
    std::vector<std::wstring> files = FilesMovedAsideForRestart();
    // The program itself, when its batch cannot name it safely, goes at the restart too.
    const std::wstring program = model_.GetProgramLeftForRestart();
    if (!program.empty())
        files.push_back(program);
    if (files.empty())
        return;
    const std::wstring count = UnsignedText(static_cast<unsigned long>(files.size()));
    OvInstallLog::Instance()->Info(L"Files deleted at the next restart: " + count);
    for (const std::wstring& file : files)
        OvInstallLog::Instance()->Info(L"Deleted at the next restart: " + file);
    CControlUI* notice = m_PaintManager.FindControl(L"LabelRestart");
    if (!notice || OvLanguageText::Get(kStringRestart).empty())
        return;
    notice->SetText(OvLanguageText::Format(kStringRestart, count));
    notice->SetVisible(true);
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
