/*
 * Runs each message box as a modal window over the current owner and hands its result back to the
 * caller. The four public calls differ only in the box type they give to Show. Owner window, wait
 * handle and nested loop all live in loop_, which Exit also asks whether a worker is being waited
 * for.
 */
#include "OvUninstallUIController.h"

#include "OvUninstallConfirmMsgBox.h"
#include "OvUninstallCriticalMsgBox.h"
#include "OvUninstallInfoMsgBox.h"
#include "OvUninstallWarningMsgBox.h"
#include "UIlib.h"

#include <cstdlib>

namespace {
// What a box that could not be created answers: a refusal for every caller.
const int kResultCancel = 2;
} // namespace

OvUninstallUIController* OvUninstallUIController::Instance()
{
    // A plain pointer has no destructor to run, so code that runs during std::exit can still reach
    // the controller.
    static OvUninstallUIController* controller = new OvUninstallUIController();
    return controller;
}

OvUninstallUIController::OvUninstallUIController()
{
    loop_.SetMessageFilter([](MSG& message) { return CPaintManagerUI::TranslateMessage(&message); });
}

template <class Box>
int OvUninstallUIController::Show(int messageId, const std::vector<std::wstring>& parameters)
{
    Box box(loop_.GetOwnerWindow());
    // The box's constructor already tried to create the window, so a null handle here means that
    // it failed.
    if (!box.GetHWND())
        return kResultCancel;
    // Text and position have to be set before ShowModal, which returns only after the box has
    // closed.
    box.SetMessage(messageId, parameters);
    box.CenterWindow();
    return static_cast<int>(box.ShowModal());
}

int OvUninstallUIController::ShowInfo(int messageId, std::vector<std::wstring> parameters)
{
    return Show<OvUninstallInfoMsgBox>(messageId, parameters);
}

int OvUninstallUIController::ShowWarning(int messageId, std::vector<std::wstring> parameters)
{
    return Show<OvUninstallWarningMsgBox>(messageId, parameters);
}

int OvUninstallUIController::ShowConfirm(int messageId, std::vector<std::wstring> parameters)
{
    return Show<OvUninstallConfirmMsgBox>(messageId, parameters);
}

int OvUninstallUIController::ShowCritical(int messageId, std::vector<std::wstring> parameters)
{
    return Show<OvUninstallCriticalMsgBox>(messageId, parameters);
}

void OvUninstallUIController::RunMessageLoop()
{
    loop_.Run();
}

void OvUninstallUIController::QuitMessageLoop()
{
    loop_.Quit();
}

void OvUninstallUIController::Exit(int exitCode)
{
    CPaintManagerUI::RemoveAllMultiLanguageString();
    CPaintManagerUI::Term();
    // A worker may still be running: static destructors must not run under its feet.
    if (loop_.IsWaiting())
        ExitProcess(static_cast<UINT>(exitCode));
    // This runs static destructors but does not unwind the stack, so a box still open in Show is
    // not destructed.
    std::exit(exitCode);
}

void OvUninstallUIController::SetWaitHandle(HANDLE handle)
{
    loop_.SetWaitHandle(handle);
}

void OvUninstallUIController::SetOwnerWindow(HWND window)
{
    loop_.SetOwnerWindow(window);
}

HWND OvUninstallUIController::GetOwnerWindow() const
{
    return loop_.GetOwnerWindow();
}
