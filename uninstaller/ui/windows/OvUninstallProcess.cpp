/*
 * Drives the uninstall from a window and shows how far it has come. The "windowinit" notification
 * leads to StartRun, which gives the window's handle to the controller and the progress object
 * before it calls the model's run. Progress messages come back through HandleMessage to
 * OnProgress. They tell only whether the run is finished; ShowUpdate reads the counts and the
 * component's name from the shared OvUninstallProgress. The finished message leads to
 * ShowCompletion, which runs the completion window modally. A timer changes the pictures
 * meanwhile, with pictureIndex_ naming the next one to show.
 */
#include "OvUninstallProcess.h"

#include "CLabelUI.h"
#include "CProgressUI.h"
#include "ExitCodes.h"
#include "IUninstallModel.h"
#include "OvLanguageText.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallComplete.h"
#include "OvUninstallProgress.h"
#include "OvUninstallUIController.h"
#include "TextHelpers.h"

namespace {

const int kStringStarting = 48;
const int kStringRemoving = 49;
const int kStringPercent = 50;

bool IsSilent()
{
    return OvUninstallCmdParse::Instance()->IsSilent();
}

} // namespace

OvUninstallProcess::OvUninstallProcess(IUninstallModel& model)
    : OvSkinWindow(L"OvUninstallProcess", L"OvUninstallProcess.xml", &model), model_(model)
{}

OvUninstallProcess::~OvUninstallProcess() = default;

unsigned OvUninstallProcess::Percent(int done, int total)
{
    // A run whose components have no record entries counts nothing; no division then.
    if (total <= 0 || done <= 0)
        return 0;
    // Wide enough that a count of more than 42 million steps cannot wrap.
    const unsigned long long percent = static_cast<unsigned long long>(done) * 100u / static_cast<unsigned>(total);
    // The cap matters when more steps are done than were announced: 300 of 250 gives 120 and is
    // shown as 100.
    return percent > 100 ? 100u : static_cast<unsigned>(percent);
}

LRESULT OvUninstallProcess::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Taken here, ahead of the toolkit's own handling, which never sees this message.
    if (uMsg == OvUninstallProgress::kProgressMessage) {
        OnProgress(lParam == 1);
        return 0;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

std::wstring OvUninstallProcess::PercentText(unsigned percent)
{
    // A text that places the percent sign itself ("%s%% complete") has it; one that
    // does not ("Completed %s", as older archives have it) gets it after the number.
    const std::wstring text = OvLanguageText::Format(kStringPercent, UnsignedText(percent));
    // The search is in the stored string, because formatting has already turned "%%" into a single
    // "%": "%s%% complete" with 85 is "85% complete" by now.
    return OvLanguageText::Get(kStringPercent).find(L"%%") != std::wstring::npos ? text : text + L"%";
}

void OvUninstallProcess::SetPercentLabel(unsigned percent)
{
    if (percentLabel_)
        percentLabel_->SetText(PercentText(percent));
}

void OvUninstallProcess::InitWindow()
{
    RemoveMaximizeBox();
    statusLabel_ = m_PaintManager.FindControlAs<CLabelUI>(L"LabelUninstallText");
    percentLabel_ = m_PaintManager.FindControlAs<CLabelUI>(L"LabelUninstallPercent");
    progress_ = m_PaintManager.FindControlAs<CProgressUI>(L"Progress");
    pictureArea_ = m_PaintManager.FindControl(L"OvUninstallProcessBack");
    if (statusLabel_)
        statusLabel_->SetText(OvLanguageText::Get(kStringStarting));
    SetPercentLabel(0);
    if (progress_) {
        progress_->SetMinValue(0);
        progress_->SetMaxValue(100);
    }
    const std::vector<std::wstring> pictures = model_.GetPictures();
    // The first picture is shown at once and the index moves on to 1, so the first timer tick
    // brings the second picture and not the same one again.
    if (!pictures.empty() && pictureIndex_ < pictures.size()) {
        if (pictureArea_)
            pictureArea_->SetAttribute(L"bkimage", pictures[pictureIndex_]);
        ++pictureIndex_;
    }
}

void OvUninstallProcess::Notify(TNotifyUI& msg)
{
    if (msg.sType == L"click" && msg.pSender && EqualsIgnoringCase(msg.pSender->GetName(), L"ButtonMin")) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (msg.sType == L"windowinit") {
        // The run starts from this notification and not from InitWindow, so the labels and the bar
        // are already set up. The base class gets the notification only after StartRun returns.
        StartRun();
    }
    WindowImplBase::Notify(msg);
}

void OvUninstallProcess::StartRun()
{
    // Silent: made hidden, and the toolkit sent "windowinit" without a paint.
    if (!IsSilent()) {
        // Paint once before the run holds the thread.
        SendMessageTimeoutW(m_hWnd, WM_PAINT, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
        SetTimer(m_hWnd, kSlideTimer, kSlideMilliseconds, nullptr);
    }
    OvUninstallUIController::Instance()->SetOwnerWindow(m_hWnd);
    // Both handles must be set before the run starts, as the progress object posts its messages to
    // this window.
    OvUninstallProgress::Instance()->SetWindow(m_hWnd);
    model_.RunUninstall();
}

void OvUninstallProcess::OnProgress(bool finished)
{
    // ShowCompletion runs a modal loop, in which further progress messages can still reach this
    // window. Without the flag such a message could update the labels or open a second completion
    // window.
    if (handling_)
        return;
    handling_ = true;
    if (finished)
        ShowCompletion();
    else
        ShowUpdate();
    handling_ = false;
}

void OvUninstallProcess::ShowUpdate()
{
    // The numbers are read when the message is handled, so the window shows the counter's present
    // state, which may be later than the one that caused the message.
    const std::shared_ptr<OvUninstallProgress> counter = OvUninstallProgress::Instance();
    const int done = counter->GetDone();
    const int total = counter->GetTotal();
    const unsigned percent = Percent(done, total);
    if (progress_)
        progress_->SetValue(static_cast<int>(percent));
    const std::wstring component = counter->GetText();
    if (statusLabel_)
        statusLabel_->SetText(component.empty() ? OvLanguageText::Get(kStringRemoving)
                                                : OvLanguageText::Format(kStringRemoving, component));
    SetPercentLabel(percent);
}

void OvUninstallProcess::ShowCompletion()
{
    // Set to the end directly, whatever the last counted step was.
    if (progress_)
        progress_->SetValue(100);
    // Silent mode never set this timer; KillTimer then merely reports failure.
    KillTimer(m_hWnd, kSlideTimer);
    const bool silent = IsSilent();
    if (!silent)
        ShowWindow(false, false);
    {
        // The inner block destroys the completion window's object, which posts the quit message,
        // before the silent branch below closes this window.
        OvUninstallComplete complete(model_);
        complete.Create(m_hWnd, model_.GetDisplayName().c_str(), (silent ? 0 : WS_VISIBLE) | WS_OVERLAPPEDWINDOW,
                        WS_EX_APPWINDOW | WS_EX_STATICEDGE);
        complete.CenterWindow();
        complete.ShowModal(!silent);
    }
    // Silent: this window's destruction ends the process. Otherwise it stays hidden
    // until the quit message posted by the completion window ends the program.
    if (IsSilent())
        Close(1);
}

void OvUninstallProcess::ShowNextPicture()
{
    const std::vector<std::wstring> pictures = model_.GetPictures();
    if (pictures.empty())
        return;
    // The index may stand one past the end after the last picture. With three pictures the order
    // is 0, 1, 2, and then 3 is turned back into 0.
    if (pictureIndex_ >= pictures.size())
        pictureIndex_ = 0;
    if (pictureArea_)
        pictureArea_->SetAttribute(L"bkimage", pictures[pictureIndex_]);
    ++pictureIndex_;
}

LRESULT OvUninstallProcess::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    if (uMsg == WM_TIMER && wParam == kSlideTimer)
        ShowNextPicture();
    // Messages stay unhandled, the slide timer's included, so the toolkit can still process them.
    bHandled = FALSE;
    return 0;
}

LRESULT OvUninstallProcess::ResponseDefaultKeyEvent(WPARAM wParam)
{
    // Esc must not stop a run half way.
    return wParam == VK_ESCAPE ? TRUE : FALSE;
}

LRESULT OvUninstallProcess::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled)
{
    // Alt+F4 and the system menu's Close arrive here and end the process, even during a run. The
    // mask drops the bits Windows uses itself.
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        OvUninstallUIController::Instance()->Exit(exitcode::kNormal);
        bHandled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(uMsg, wParam, lParam, bHandled);
}

LRESULT OvUninstallProcess::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled)
{
    // A silent run ends here too, through the Close call in ShowCompletion.
    OvUninstallUIController::Instance()->Exit(exitcode::kNormal);
    bHandled = FALSE;
    return 0;
}

LRESULT OvUninstallProcess::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
{
    bHandled = TRUE;
    return SkinHitTest(lParam, {L"Button", L"Option", L"Text", L"Edit", L"Label"});
}
