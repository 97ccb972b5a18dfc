/*
 * Lets the user choose components and start the uninstall, with tree_ linking the check boxes to
 * the model's selection. InitWindow registers the controller with the model, builds the tree and,
 * in silent mode, goes straight on to StartUninstall; otherwise the Uninstall button or Enter
 * leads there. StartUninstall needs the model's consent, then creates the progress window and
 * stays in its modal loop. Node clicks and the select-all box both change tree_, and notifyGuard_
 * keeps an update of the box from being taken for a click on it. The ways to cancel post the quit
 * message.
 */
#include "OvUninstallMainFrm.h"

#include <cstdlib>

#include "CCheckBoxUI.h"
#include "CScrollBarUI.h"
#include "CTreeViewUI.h"
#include "ExitCodes.h"
#include "IUninstallModel.h"
#include "OvLanguageText.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallProcess.h"
#include "OvUninstallUIController.h"
#include "TextHelpers.h"

namespace {
// "Uninstall wizard - %s": the heading with the product's name.
const int kStringHeading = 57;
} // namespace

OvUninstallMainFrm::OvUninstallMainFrm(IUninstallModel& model)
    : OvSkinWindow(L"OvUninstallMain", L"OvUninstallMain.xml", &model), model_(model)
{}

OvUninstallMainFrm::~OvUninstallMainFrm()
{
    PostQuitMessage(0);
}

void OvUninstallMainFrm::InitWindow()
{
    RemoveMaximizeBox();
    OvUninstallUIController& controller = *OvUninstallUIController::Instance();
    controller.SetOwnerWindow(m_hWnd);
    // Has to be done before StartUninstall, which silent mode calls further down in this same
    // method.
    model_.SetUIController(&controller);

    selectAll_ = m_PaintManager.FindControlAs<CCheckBoxUI>(L"OptionSelAll");
    treeView_ = m_PaintManager.FindControlAs<CTreeViewUI>(L"TreeViewUI");
    if (selectAll_)
        selectAll_->SetCheck(true, true);
    if (treeView_) {
        if (CScrollBarUI* bar = treeView_->GetVerticalScrollBar())
            bar->SetAttribute(L"width", L"10");
        treeView_->SetItemExpand(true, nullptr);
    }
    tree_.Build(model_, treeView_, MakeDelegate(this, &OvUninstallMainFrm::OnNodeClick));
    // The items did not exist when the view was told to expand everything.
    if (treeView_)
        treeView_->SetItemExpand(true, nullptr);
    ShowProductInHeading();

    // Silent: this window was made hidden and stays so.
    if (OvUninstallCmdParse::Instance()->IsSilent()) {
        // The progress window's modal loop runs inside this call, so a silent InitWindow does not
        // get past here while that loop lasts.
        StartUninstall();
        return;
    }
    // The keyboard starts in the tree, on its first component; Tab goes on to
    // select-all and the buttons.
    m_PaintManager.SetFocus(treeView_);
}

void OvUninstallMainFrm::ShowProductInHeading()
{
    // The skin's own heading stays when there is no name or no text to put it in.
    CControlUI* heading = m_PaintManager.FindControl(L"LabelTitle");
    const std::wstring name = model_.GetDisplayName();
    if (!heading || name.empty() || OvLanguageText::Get(kStringHeading).empty())
        return;
    const std::wstring text = OvLanguageText::Format(kStringHeading, name);
    heading->SetText(text);
    heading->SetToolTip(text);
}

void OvUninstallMainFrm::Notify(TNotifyUI& msg)
{
    if (msg.sType == L"click" && msg.pSender) {
        const std::wstring& name = msg.pSender->GetName();
        if (EqualsIgnoringCase(name, L"ButtonClose") || EqualsIgnoringCase(name, L"ButtonCancel")) {
            PostQuitMessage(0);
        } else if (EqualsIgnoringCase(name, L"ButtonMin")) {
            SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else if (EqualsIgnoringCase(name, L"OptionSelAll")) {
            SelectAll();
        } else if (EqualsIgnoringCase(name, L"ButtonUninstall")) {
            StartUninstall();
        }
    }
    WindowImplBase::Notify(msg);
}

// Enter does the same as the Uninstall button and Esc the same as Cancel. TRUE marks the key as
// handled.
LRESULT OvUninstallMainFrm::ResponseDefaultKeyEvent(WPARAM wParam)
{
    if (wParam == VK_RETURN) {
        StartUninstall();
        return TRUE;
    }
    if (wParam == VK_ESCAPE) {
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

LRESULT OvUninstallMainFrm::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    // Windows uses the low four bits of wParam itself, so they are masked off first: 0xF063 &
    // 0xFFF0 gives 0xF060, which is SC_CLOSE.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        model_.SetRemoveAll(false);
        PostQuitMessage(0);
        bHandled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

LRESULT OvUninstallMainFrm::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    model_.SetRemoveAll(false);
    PostQuitMessage(0);
    // Left unhandled so that the toolkit's own processing of the message still follows.
    bHandled = FALSE;
    return 0;
}

LRESULT OvUninstallMainFrm::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    bHandled = TRUE;
    return SkinHitTest(lParam, {L"Button", L"Option", L"Text", L"Label", L"ScrollBar", L"CheckBox"});
}

bool OvUninstallMainFrm::OnNodeClick(void* param)
{
    auto* msg = static_cast<TNotifyUI*>(param);
    if (!msg || msg->sType != L"click")
        return true;
    OvUninstallNodeUI* item = OvUninstallCheckTree::ItemOfCheckBox(param);
    if (!item)
        return true;
    // If setting the select-all box below raises a click of its own, SelectAll sees the lowered
    // guard and leaves the tree alone. Otherwise unchecking one node could change all the others.
    notifyGuard_ = false;
    tree_.Click(item);
    if (selectAll_)
        selectAll_->SetCheck(tree_.AllChecked(), true);
    notifyGuard_ = true;
    return true;
}

void OvUninstallMainFrm::SelectAll()
{
    // This click came from OnNodeClick's update of the box, not from the user: drop it and raise
    // the guard again.
    if (!notifyGuard_) {
        notifyGuard_ = true;
        return;
    }
    // The click arrives before the box toggles: this is the state before the click.
    tree_.SelectAll(selectAll_ && selectAll_->GetCheck());
}

void OvUninstallMainFrm::StartUninstall()
{
    const bool silent = OvUninstallCmdParse::Instance()->IsSilent();
    // After a refusal the window stays open for another try. A silent run has nobody to try again,
    // so it ends the process with its own exit code.
    if (!model_.ConfirmUninstall()) {
        if (silent)
            std::exit(exitcode::kSilentRefused);
        return;
    }
    if (!silent)
        ShowWindow(false, false);
    process_.reset(new OvUninstallProcess(model_));
    // Without WS_VISIBLE the silent window is created hidden, and ShowModal below is told not to
    // show it either.
    process_->Create(m_hWnd, model_.GetDisplayName().c_str(), (silent ? 0 : WS_VISIBLE) | WS_OVERLAPPEDWINDOW,
                     WS_EX_APPWINDOW | WS_EX_STATICEDGE);
    process_->CenterWindow();
    process_->ShowModal(!silent);
}
