// Windows built from skins, on a display: size from the skin, the caption and the
// sizing borders as the skin draws them, mouse clicks, the default keys, the first
// paint's "windowinit", PNG pictures drawn, and the modal loop with its owner.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "UIlib.h"
#include "ZipFixture.h"

namespace {

// A PNG of one colour (RGBA), written the way any PNG writer does.
std::string SolidPng(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    auto chunk = [](const char* type, const std::string& data) {
        std::string out;
        const unsigned long length = static_cast<unsigned long>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((length >> shift) & 0xFF);
        std::string body = std::string(type, 4) + data;
        out += body;
        const unsigned long crc =
            crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((crc >> shift) & 0xFF);
        return out;
    };
    std::string header;
    for (int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x)
            raw += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), '\xFF'};
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

const char kSkin[] = "<Window size=\"300,200\" caption=\"0,0,0,30\" sizebox=\"4,4,4,4\">"
                     "  <VerticalLayout bkcolor=\"#FFFFFFFF\">"
                     "    <HorizontalLayout height=\"30\">"
                     "      <Label name=\"Title\" width=\"100\" text=\"title\"/>"
                     "      <Caption name=\"Heading\" width=\"60\" text=\"heading\"/>"
                     "      <Control name=\"Drag\"/>"
                     "      <Button name=\"ButtonClose\" width=\"30\"/>"
                     "    </HorizontalLayout>"
                     "    <Control name=\"Picture\" height=\"50\" bkimage=\"file='red.png' dest='10,10,40,40'\"/>"
                     "    <Button name=\"ButtonOk\" height=\"40\" text=\"OK\"/>"
                     "    <Control/>"
                     "  </VerticalLayout>"
                     "</Window>";

// The process id in the name keeps two runs at the same time apart. The path ends in a backslash,
// so a file name can be appended directly.
std::wstring TestFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"skinkit-window-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// A window of the test skin that records what reaches it.
class TestWindow : public WindowImplBase {
public:
    const wchar_t* GetWindowClassName() const override { return L"SkinkitTestWindow"; }
    std::wstring GetSkinFolder() override { return L""; }
    std::wstring GetSkinFile() override { return L"test.xml"; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIP; }
    std::wstring GetZIPFileName() const override { return L"test.zip"; }
    void InitWindow() override { initialised = true; }
    void Notify(TNotifyUI& msg) override
    {
        notifications.push_back(msg.sType + L":" + (msg.pSender ? msg.pSender->GetName() : L""));
    }
    LRESULT ResponseDefaultKeyEvent(WPARAM key) override
    {
        keys.push_back(key);
        return key == VK_ESCAPE; // Esc consumed, Enter not
    }
    LRESULT OnKeyDown(UINT, WPARAM key, LPARAM, BOOL& handled) override
    {
        dispatchedKeys.push_back(key);
        handled = FALSE;
        return 0;
    }

    bool initialised = false;
    std::vector<std::wstring> notifications;
    // Keys offered to ResponseDefaultKeyEvent. dispatchedKeys holds those that arrived as
    // WM_KEYDOWN, and comparing the two shows which key was held back.
    std::vector<WPARAM> keys;
    std::vector<WPARAM> dispatchedKeys;
};

// A timer callback gets no pointer of the caller's, so the modal tests pass the windows in and the
// answer out through these globals. They have to be set before the modal loop starts to dispatch.
bool g_ownerEnabledMeanwhile = true;
HWND g_owner = nullptr;
HWND g_box = nullptr;

// From inside the modal loop: looks at the owner and closes the box with 7.
void CALLBACK CloseBoxWithSeven(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed. It was set without a window, so the id is the one
    // Windows made up and passes in here.
    KillTimer(nullptr, id);
    g_ownerEnabledMeanwhile = IsWindowEnabled(g_owner) != FALSE;
    // Posted, not sent, so the box closes from its own loop after this callback has returned. The
    // 7 in wParam is the result ShowModal should give back.
    PostMessageW(g_box, WM_CLOSE, 7, 0);
}

// Handles what is queued and returns as soon as the queue is empty, without waiting. The paint
// manager sees each message first, and one it answers with true is finished and not dispatched.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = TestFolder();
        ZipFixture zip;
        zip.AddDeflated("test.xml", kSkin);
        zip.AddStored("red.png", SolidPng(8, 8, 0xE0, 0x10, 0x20));
        ASSERT_TRUE(zip.Write(folder_ + L"test.zip"));
        CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
        CPaintManagerUI::SetResourcePath(folder_);
    }
    static void TearDownTestSuite()
    {
        CPaintManagerUI::Term();
        DeleteFileW((folder_ + L"test.zip").c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    void SetUp() override
    {
        ASSERT_TRUE(window_.Create(nullptr, L"test", WS_POPUP | WS_VISIBLE, 0, 100, 100, 10, 10));
        Pump();
    }
    void TearDown() override
    {
        if (window_.GetHWND())
            DestroyWindow(window_.GetHWND());
        Pump();
    }
    POINT Screen(int x, int y) const { return {100 + x, 100 + y}; }
    LRESULT HitTest(int x, int y)
    {
        POINT pt = Screen(x, y);
        return SendMessageW(window_.GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }
    POINT Centre(const wchar_t* name)
    {
        RECT rc = window_.GetPaintManager().FindControl(name)->GetPos();
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    static std::wstring folder_;
    TestWindow window_;
};

std::wstring WindowTest::folder_;

TEST_F(WindowTest, TakesItsSizeFromTheSkinAndHasNoFrame)
{
    EXPECT_TRUE(window_.initialised);
    RECT window, client;
    GetWindowRect(window_.GetHWND(), &window);
    GetClientRect(window_.GetHWND(), &client);
    EXPECT_EQ(300, window.right - window.left);
    EXPECT_EQ(200, window.bottom - window.top);
    // A client rectangle starts at 0, 0, so right and bottom are its size. Being as large as the
    // window is what shows there is no frame.
    EXPECT_EQ(300, client.right);
    EXPECT_EQ(200, client.bottom);
}

TEST_F(WindowTest, HitTestingFollowsTheSkin)
{
    struct Case {
        const char* where;
        int x, y;
        LRESULT code;
    };
    const Case cases[] = {
        {"top-left corner", 1, 1, HTTOPLEFT},
        {"top border", 150, 2, HTTOP},
        {"top-right corner", 298, 1, HTTOPRIGHT},
        {"left border", 2, 100, HTLEFT},
        {"right border", 297, 100, HTRIGHT},
        {"bottom-left corner", 1, 198, HTBOTTOMLEFT},
        {"bottom border", 150, 197, HTBOTTOM},
        {"bottom-right corner", 298, 198, HTBOTTOMRIGHT},
        {"caption over a plain control", 200, 15, HTCAPTION},
        {"caption over a title (Caption)", 130, 15, HTCAPTION},
        {"caption over a label", 50, 15, HTCLIENT},
        {"caption over a button", 285, 15, HTCLIENT},
        {"below the caption", 150, 100, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, HitTest(c.x, c.y)) << c.where;
}

TEST_F(WindowTest, AClickOnAButtonNotifiesAfterTheFirstPaintsWindowInit)
{
    // Forces a paint still due, so "windowinit" is recorded before any click.
    UpdateWindow(window_.GetHWND());
    Pump();
    ASSERT_FALSE(window_.notifications.empty());
    EXPECT_EQ(L"windowinit:", window_.notifications[0]);
    POINT ok = Centre(L"ButtonOk");
    HWND hwnd = window_.GetHWND();
    // Sent messages skip the queue, so each one is fully handled before the next goes out.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(ok.x, ok.y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ok.x, ok.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(ok.x, ok.y));
    // Pressed on one button, released on another: nothing.
    POINT close = Centre(L"ButtonClose");
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ok.x, ok.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(close.x, close.y));
    // Comparing the whole list also rules out a second "windowinit" and a click from ButtonClose.
    EXPECT_EQ((std::vector<std::wstring>{L"windowinit:", L"click:ButtonOk"}), window_.notifications);
}

TEST_F(WindowTest, EnterAndEscGoToTheDefaultKeyHandler)
{
    HWND hwnd = window_.GetHWND();
    // Posted, because only queued messages pass through TranslateMessage in Pump; a sent key would
    // go straight to the window procedure.
    PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(hwnd, WM_KEYDOWN, 'A', 0);
    Pump();
    EXPECT_EQ((std::vector<WPARAM>{VK_ESCAPE, VK_RETURN}), window_.keys);
    // The consumed Esc is not dispatched; Enter and other keys are.
    EXPECT_EQ((std::vector<WPARAM>{VK_RETURN, 'A'}), window_.dispatchedKeys);
}

TEST_F(WindowTest, PicturesAreDrawnWhereTheSkinSays)
{
    HWND hwnd = window_.GetHWND();
    // UpdateWindow paints only when something is invalid, and SetUp may have painted already.
    // Together the two calls finish a fresh paint before the pixels are read.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    RECT picture = window_.GetPaintManager().FindControl(L"Picture")->GetPos();
    HDC dc = GetDC(hwnd);
    // The skin puts the picture at 10 to 40 within the control, so an offset of 25 falls inside it
    // and 5 on the white layout behind. The picture has one colour, so scaling 8 pixels to 30
    // leaves the middle unchanged.
    const COLORREF inside = GetPixel(dc, picture.left + 25, picture.top + 25);
    const COLORREF outside = GetPixel(dc, picture.left + 5, picture.top + 5);
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(RGB(0xE0, 0x10, 0x20), inside);
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), outside);
}

TEST_F(WindowTest, TheMouseRestingOnAControlShowsItsToolTip)
{
    CPaintManagerUI& manager = window_.GetPaintManager();
    manager.FindControl(L"ButtonOk")->SetToolTip(L"press to agree");
    POINT ok = Centre(L"ButtonOk");
    POINT title = Centre(L"Title");
    HWND hwnd = window_.GetHWND();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(ok.x, ok.y));
    SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(ok.x, ok.y));
    HWND tip = manager.GetToolTipWindow();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(IsWindowVisible(tip));
    wchar_t text[64] = L"";
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = hwnd;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(L"press to agree"), text);
    // Another control, without a tooltip: hidden.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(title.x, title.y));
    EXPECT_FALSE(IsWindowVisible(tip));
    // A label whose tooltip is its own text: shown only when the text is cut short.
    CControlUI* label = manager.FindControl(L"Title");
    label->SetText(L"title");
    label->SetToolTip(L"title");
    SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(title.x, title.y));
    EXPECT_FALSE(IsWindowVisible(tip)) << "the whole text is shown: nothing to add";
    const std::wstring longer = L"a title far too long for a label a hundred pixels wide";
    label->SetText(longer);
    label->SetToolTip(longer);
    SendMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(title.x, title.y));
    EXPECT_TRUE(IsWindowVisible(tip)) << "the text ends with \"...\": the tooltip has it whole";
}

TEST_F(WindowTest, ModalLoopDisablesTheOwnerAndReturnsTheCloseResult)
{
    TestWindow box;
    ASSERT_TRUE(box.Create(window_.GetHWND(), L"box", WS_POPUP | WS_VISIBLE, 0));
    // Starts as true, so the false expected below can only come from the callback having run.
    g_ownerEnabledMeanwhile = true;
    g_owner = window_.GetHWND();
    g_box = box.GetHWND();
    // Set before ShowModal, which does not return until the box is done. The timer belongs to the
    // thread, so the modal loop's own dispatching runs the callback.
    SetTimer(nullptr, 0, 50, CloseBoxWithSeven);
    EXPECT_EQ(7u, box.ShowModal());
    EXPECT_FALSE(g_ownerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(window_.GetHWND()));
    EXPECT_FALSE(IsWindow(g_box));
}

// From inside the modal loop: ends the box the way the case names.
bool g_destroyBox = false;
void CALLBACK EndBox(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    // DestroyWindow sends no WM_CLOSE, so the loop has to notice the end of the box by itself in
    // that case.
    if (g_destroyBox)
        DestroyWindow(g_box);
    else
        PostMessageW(g_box, WM_CLOSE, 1, 0);
}

TEST_F(WindowTest, TheOwnerIsActiveAgainOnceItsBoxHasGone)
{
    // Keys must reach the owner after the box without a click on it first.
    for (bool destroy : {false, true}) {
        // Each round starts with the owner active, whatever the round before left behind.
        SetActiveWindow(window_.GetHWND());
        TestWindow box;
        ASSERT_TRUE(box.Create(window_.GetHWND(), L"box", WS_POPUP | WS_VISIBLE, 0));
        g_box = box.GetHWND();
        g_destroyBox = destroy;
        SetTimer(nullptr, 0, 50, EndBox);
        box.ShowModal();
        Pump();
        EXPECT_FALSE(IsWindow(g_box)) << (destroy ? "destroyed" : "closed");
        EXPECT_EQ(window_.GetHWND(), GetActiveWindow()) << (destroy ? "destroyed" : "closed");
        EXPECT_TRUE(IsWindowEnabled(window_.GetHWND())) << (destroy ? "destroyed" : "closed");
    }
}

// From inside the modal loop: hides the box, shows it again, then closes it with 4.
void CALLBACK HideShowAndCloseBox(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    ShowWindow(g_box, SW_HIDE);
    const bool enabledWhileHidden = IsWindowEnabled(g_owner) != FALSE;
    ShowWindow(g_box, SW_SHOW);
    // One flag carries both answers: true only if the owner was enabled while the box was hidden
    // and disabled once it showed again.
    g_ownerEnabledMeanwhile = enabledWhileHidden && !IsWindowEnabled(g_owner);
    PostMessageW(g_box, WM_CLOSE, 4, 0);
}

TEST_F(WindowTest, AModalBoxHiddenAndShownAgainKeepsItsOwnerDisabledWhileShown)
{
    TestWindow box;
    ASSERT_TRUE(box.Create(window_.GetHWND(), L"box", WS_POPUP | WS_VISIBLE, 0));
    g_owner = window_.GetHWND();
    g_box = box.GetHWND();
    SetTimer(nullptr, 0, 50, HideShowAndCloseBox);
    // Setting this after SetTimer is early enough, since the callback needs a message loop to run.
    // Starting from false makes the test fail if the callback never does.
    g_ownerEnabledMeanwhile = false;
    EXPECT_EQ(4u, box.ShowModal());
    EXPECT_TRUE(g_ownerEnabledMeanwhile) << "enabled while the box was hidden, disabled once it showed again";
    EXPECT_TRUE(IsWindowEnabled(window_.GetHWND()));
}

TEST_F(WindowTest, AQuitMessageEndsTheModalLoopAndIsPostedAgain)
{
    TestWindow box;
    ASSERT_TRUE(box.Create(window_.GetHWND(), L"box", WS_POPUP | WS_VISIBLE, 0));
    // The quit is already pending when the loop starts, so ShowModal returns with the box still
    // open.
    PostQuitMessage(3);
    box.ShowModal();
    EXPECT_TRUE(IsWindow(box.GetHWND()));
    EXPECT_TRUE(IsWindowEnabled(window_.GetHWND()));
    MSG msg;
    // The loop must hand the quit on with its exit code, or an outer loop would never end.
    // Removing it here also keeps it away from later tests.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
    DestroyWindow(box.GetHWND());
}

} // namespace
