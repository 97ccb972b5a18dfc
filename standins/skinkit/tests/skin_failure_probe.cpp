// Test helper: builds one window from a skin of an archive beside it, as a program
// of the toolkit does, and closes it again once it is shown:
//
//   skin_failure_probe.exe ARCHIVE SKIN
//
// Exit code 0 when the window was built and shown, 1 (the toolkit's own) when the
// skin could not be loaded, 64 for wrong usage. The control class "Greedy" stands
// for a control that runs out of memory while it is made.
#include <windows.h>

#include <new>
#include <string>

#include "UIlib.h"

namespace {

class ProbeWindow : public WindowImplBase {
public:
    ProbeWindow(std::wstring archive, std::wstring skin) : archive_(std::move(archive)), skin_(std::move(skin)) {}

    const wchar_t* GetWindowClassName() const override { return L"SkinFailureProbe"; }
    std::wstring GetSkinFolder() override { return L""; }
    std::wstring GetSkinFile() override { return skin_; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIP; }
    std::wstring GetZIPFileName() const override { return archive_; }
    CControlUI* CreateControl(const std::wstring& className) override
    {
        if (className == L"Greedy")
            throw std::bad_alloc();
        return nullptr;
    }
    void Notify(TNotifyUI& msg) override
    {
        if (msg.sType == L"windowinit")
            ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    }
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) override
    {
        PostQuitMessage(0);
        handled = FALSE;
        return 0;
    }

private:
    std::wstring archive_;
    std::wstring skin_;
};

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 64;
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(ProgramFolder());
    ProbeWindow window(argv[1], argv[2]);
    if (!window.Create(nullptr, L"probe", WS_VISIBLE | WS_POPUP, 0))
        return 64;
    CPaintManagerUI::MessageLoop();
    CPaintManagerUI::Term();
    return 0;
}
