// Shows one message box through the UI controller, as the model does, for the GUI
// tests that answer it with keys and clicks on a virtual display.
//
//   msgbox_probe.exe [--log FOLDER] [--owner] [--marker FILE] KIND ID [PARAMETER...]
//
// KIND is info, warning, confirm or critical. --owner gives the box a visible owner
// window, which must be disabled while the box is open and enabled afterwards;
// destroy-owner (as KIND) shows a confirmation whose owner is destroyed while it is
// open. exit (ID is the code) calls the controller's Exit; exit-waiting calls it from
// a timer while RunMessageLoop waits for a thread that never ends. --log keeps the
// diagnostic log in FOLDER; --marker has a static object write FILE when the static
// destructors run.
// The exit code is the box's modal result; 0 when the process ended through the
// controller, 1 when the toolkit could not load the skin, 64 for wrong usage, 70
// when a destroyed box let ShowConfirm return, 71 when the owner was enabled while
// the box was open, 72 when it stayed disabled after it, 73 when Exit returned.
#include <windows.h>

#include <objbase.h>

#include <string>
#include <vector>

#include "OvInstallLog.h"
#include "OvUninstallUIController.h"
#include "PathHelpers.h"
#include "UIlib.h"

namespace {

const int kUsage = 64;
const int kReturnedAfterDestroy = 70;
const int kOwnerEnabledMeanwhile = 71;
const int kOwnerLeftDisabled = 72;
const int kExitReturned = 73;
const UINT_PTR kDestroyTimer = 1;
const UINT_PTR kWatchTimer = 2;

bool g_ownerSeenEnabled = false;
bool g_ownerSeenDisabled = false;
int g_exitCode = 0;

// Writes its file when the static destructors run, that is on a normal exit.
class ExitMarker {
public:
    ~ExitMarker()
    {
        if (path_.empty())
            return;
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    void Set(const std::wstring& path) { path_ = path; }

private:
    std::wstring path_;
};
ExitMarker g_marker;

void CALLBACK ExitFromTimer(HWND, UINT, UINT_PTR, DWORD)
{
    OvUninstallUIController::Instance()->Exit(g_exitCode);
}

DWORD WINAPI Forever(void*)
{
    Sleep(INFINITE);
    return 0;
}

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kWatchTimer) {
        (IsWindowEnabled(window) ? g_ownerSeenEnabled : g_ownerSeenDisabled) = true;
        return 0;
    }
    if (message == WM_TIMER && wParam == kDestroyTimer) {
        KillTimer(window, kDestroyTimer);
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateOwner()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = L"MsgBoxProbeOwner";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"msgbox_probe owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> args(argv + 1, argv + argc);
    bool owner = false;
    while (!args.empty() && args[0].compare(0, 2, L"--") == 0) {
        if (args[0] == L"--log" && args.size() > 1) {
            SetEnvironmentVariableW(L"TMP", args[1].c_str());
            OvInstallLog::Instance()->SetEnabled(true);
            OvInstallLog::Instance()->Open();
            args.erase(args.begin(), args.begin() + 2);
        } else if (args[0] == L"--marker" && args.size() > 1) {
            g_marker.Set(args[1]);
            args.erase(args.begin(), args.begin() + 2);
        } else if (args[0] == L"--owner") {
            owner = true;
            args.erase(args.begin());
        } else {
            return kUsage;
        }
    }
    if (args.size() < 2)
        return kUsage;
    const std::wstring kind = args[0];
    const int id = _wtoi(args[1].c_str());
    const std::vector<std::wstring> parameters(args.begin() + 2, args.end());

    // As the program: COM first, so that screen readers can be given the windows.
    CoInitialize(nullptr);
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(ExecutableFolder());
    OvUninstallUIController* controller = OvUninstallUIController::Instance();
    if (owner || kind == L"destroy-owner")
        controller->SetOwnerWindow(CreateOwner());
    if (owner)
        SetTimer(controller->GetOwnerWindow(), kWatchTimer, 100, nullptr);

    int result = kUsage;
    if (kind == L"info")
        result = controller->ShowInfo(id, parameters);
    else if (kind == L"warning")
        result = controller->ShowWarning(id, parameters);
    else if (kind == L"confirm")
        result = controller->ShowConfirm(id, parameters);
    else if (kind == L"critical")
        result = controller->ShowCritical(id, parameters);
    else if (kind == L"destroy-owner") {
        SetTimer(controller->GetOwnerWindow(), kDestroyTimer, 1500, nullptr);
        controller->ShowConfirm(id, parameters);
        result = kReturnedAfterDestroy;
    } else if (kind == L"exit") {
        controller->Exit(id);
    } else if (kind == L"exit-waiting") {
        g_exitCode = id;
        HANDLE thread = CreateThread(nullptr, 0, Forever, nullptr, 0, nullptr);
        controller->SetWaitHandle(thread);
        SetTimer(nullptr, 0, 100, ExitFromTimer);
        controller->RunMessageLoop();
        result = kExitReturned;
    }
    if (owner && (result == 1 || result == 2 || result == 6)) {
        if (g_ownerSeenEnabled || !g_ownerSeenDisabled)
            result = kOwnerEnabledMeanwhile;
        else if (!IsWindowEnabled(controller->GetOwnerWindow()))
            result = kOwnerLeftDisabled;
    }
    CPaintManagerUI::RemoveAllMultiLanguageString();
    CPaintManagerUI::Term();
    return result;
}
