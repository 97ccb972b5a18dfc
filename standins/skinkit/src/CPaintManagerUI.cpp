#include "CPaintManagerUI.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "CControlUI.h"
#include "GdiplusSession.h"
#include "SkinArchive.h"
#include "SkinImage.h"
#include "TEventUI.h"

namespace {

struct SharedState {
    HINSTANCE instance = nullptr;
    std::wstring resourcePath;
    std::map<std::wstring, std::shared_ptr<SkinArchive>> archives;
    std::map<int, std::wstring> languages;
    std::vector<CPaintManagerUI*> managers;
};

SharedState& Shared()
{
    static SharedState state;
    return state;
}

int CALLBACK FontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FontInstalled(const std::wstring& face)
{
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    face.copy(font.lfFaceName, face.size());
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &font, FontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

std::wstring Trimmed(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI()
{
    DetachWindow();
    CControlUI* root = root_;
    root_ = nullptr;
    delete root;
    for (HFONT font : fonts_)
        DeleteObject(font);
}

void CPaintManagerUI::SetInstance(HINSTANCE instance)
{
    Shared().instance = instance;
}

HINSTANCE CPaintManagerUI::GetInstance()
{
    return Shared().instance ? Shared().instance : GetModuleHandleW(nullptr);
}

void CPaintManagerUI::SetResourcePath(const std::wstring& path)
{
    std::wstring p = path;
    if (!p.empty() && p.back() != L'\\' && p.back() != L'/')
        p += L'\\';
    Shared().resourcePath = p;
}

const std::wstring& CPaintManagerUI::GetResourcePath()
{
    return Shared().resourcePath;
}

void CPaintManagerUI::MessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

bool CPaintManagerUI::TranslateMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return false;
    HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    // A copy: a filter may close windows and so change the list.
    std::vector<CPaintManagerUI*> managers = Shared().managers;
    for (CPaintManagerUI* manager : managers) {
        if (manager->window_ && (manager->window_ == msg->hwnd || manager->window_ == root)) {
            return manager->FilterPreMessage(msg);
        }
    }
    return false;
}

bool CPaintManagerUI::FilterPreMessage(const MSG* msg)
{
    std::vector<IMessageFilterUI*> filters = preFilters_;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        filter->MessageHandler(msg->message, msg->wParam, msg->lParam, handled);
        if (handled)
            return true;
    }
    return false;
}

void CPaintManagerUI::Term()
{
    Shared().archives.clear();
    GdiplusSession::Stop();
}

const wchar_t* CPaintManagerUI::GetMultiLanguageString(int id)
{
    auto found = Shared().languages.find(id);
    return found == Shared().languages.end() ? nullptr : found->second.c_str();
}

void CPaintManagerUI::AddMultiLanguageString(int id, const std::wstring& text)
{
    Shared().languages[id] = text;
}

void CPaintManagerUI::RemoveAllMultiLanguageString()
{
    Shared().languages.clear();
}

bool CPaintManagerUI::ReadArchiveEntry(const std::wstring& archiveName, const std::wstring& entry, std::string& data,
                                       std::wstring& error)
{
    std::wstring path = GetResourcePath() + archiveName;
    std::shared_ptr<SkinArchive>& archive = Shared().archives[path];
    if (!archive) {
        auto opened = std::make_shared<SkinArchive>();
        if (!opened->Open(path, error)) {
            Shared().archives.erase(path);
            return false;
        }
        archive = opened;
    }
    if (!archive->Read(entry, data, error)) {
        error += L" (" + path + L")";
        return false;
    }
    return true;
}

void CPaintManagerUI::Init(HWND window)
{
    DetachWindow();
    window_ = window;
    if (window_)
        Shared().managers.push_back(this);
}

void CPaintManagerUI::DetachWindow()
{
    if (toolTip_ && IsWindow(toolTip_))
        DestroyWindow(toolTip_);
    toolTip_ = nullptr;
    auto& managers = Shared().managers;
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
    window_ = nullptr;
    hot_ = nullptr;
    captured_ = nullptr;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root)
{
    if (!root)
        return false;
    CControlUI* old = root_;
    hot_ = nullptr;
    captured_ = nullptr;
    root_ = root;
    delete old;
    root_->SetManager(this, nullptr);
    needUpdate_ = true;
    if (window_)
        InvalidateRect(window_, nullptr, FALSE);
    return true;
}

CControlUI* CPaintManagerUI::FindControl(const std::wstring& name) const
{
    return root_ && !name.empty() ? root_->FindControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const
{
    return root_ ? root_->FindControlAt(pt) : nullptr;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier)
{
    if (notifier && std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end())
        notifiers_.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier)
{
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter)
{
    if (filter && std::find(preFilters_.begin(), preFilters_.end(), filter) == preFilters_.end())
        preFilters_.push_back(filter);
}

void CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter)
{
    preFilters_.erase(std::remove(preFilters_.begin(), preFilters_.end(), filter), preFilters_.end());
}

void CPaintManagerUI::SendNotify(CControlUI* control, const std::wstring& type, WPARAM wParam, LPARAM lParam)
{
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.dwTimestamp = GetTickCount();
    DWORD pos = GetMessagePos();
    msg.ptMouse = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    if (window_)
        ScreenToClient(window_, &msg.ptMouse);
    if (control)
        control->OnNotify(&msg);
    std::vector<INotifyUI*> notifiers = notifiers_;
    for (INotifyUI* notifier : notifiers)
        notifier->Notify(msg);
}

void CPaintManagerUI::SetInitSize(int cx, int cy)
{
    initSize_ = {cx, cy};
    if (window_)
        SetWindowPos(window_, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

int CPaintManagerUI::AddFont(const std::wstring& faceNames, int size, bool bold, bool underline, bool italic,
                             bool isDefault)
{
    // The first installed face of a list like "Microsoft YaHei;WenQuanYi Micro Hei".
    std::wstring face, first;
    size_t start = 0;
    for (;;) {
        size_t end = faceNames.find_first_of(L";,", start);
        std::wstring candidate = Trimmed(faceNames.substr(start, end == std::wstring::npos ? end : end - start));
        if (first.empty())
            first = candidate;
        if (face.empty() && FontInstalled(candidate))
            face = candidate;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    if (face.empty())
        face = first;
    LOGFONTW lf = {};
    lf.lfHeight = -(size > 0 && size < 200 ? size : 12);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    if (face.size() < LF_FACESIZE)
        face.copy(lf.lfFaceName, face.size());
    HFONT font = CreateFontIndirectW(&lf);
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_.push_back(font);
    int index = static_cast<int>(fonts_.size()) - 1;
    if (isDefault || defaultFont_ < 0)
        defaultFont_ = index;
    return index;
}

HFONT CPaintManagerUI::GetFont(int index) const
{
    if (index >= 0 && index < static_cast<int>(fonts_.size()))
        return fonts_[index];
    if (defaultFont_ >= 0)
        return fonts_[defaultFont_];
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SkinImage* CPaintManagerUI::GetImage(const std::wstring& file)
{
    auto found = images_.find(file);
    if (found != images_.end())
        return found->second.get();
    std::string bytes;
    std::wstring error;
    std::shared_ptr<SkinImage> image;
    if (!archiveName_.empty()) {
        if (ReadArchiveEntry(archiveName_, file, bytes, error))
            image = SkinImage::Decode(bytes);
    } else {
        HANDLE handle = CreateFileW((GetResourcePath() + file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            DWORD size = GetFileSize(handle, nullptr), got = 0;
            if (size != INVALID_FILE_SIZE && size < (64u << 20)) {
                bytes.resize(size);
                if (size == 0 || (ReadFile(handle, &bytes[0], size, &got, nullptr) && got == size))
                    image = SkinImage::Decode(bytes);
            }
            CloseHandle(handle);
        }
    }
    // A picture that cannot be read is remembered as missing, not read at every paint.
    images_[file] = image;
    return image.get();
}

void CPaintManagerUI::Invalidate(const RECT& rc)
{
    if (window_ && !painting_)
        InvalidateRect(window_, &rc, FALSE);
}

void CPaintManagerUI::ReleaseControl(CControlUI* control)
{
    if (hot_ == control)
        hot_ = nullptr;
    if (captured_ == control) {
        captured_ = nullptr;
        if (window_ && GetCapture() == window_)
            ReleaseCapture();
    }
}

void CPaintManagerUI::Layout()
{
    if (!root_ || !window_)
        return;
    RECT client;
    GetClientRect(window_, &client);
    painting_ = true; // layout changes invalidate nothing: all is painted next
    root_->SetPos(client);
    painting_ = false;
    needUpdate_ = false;
}

void CPaintManagerUI::Paint(HDC target, const RECT& rcPaint)
{
    if (needUpdate_)
        Layout();
    RECT client;
    GetClientRect(window_, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    // Drawn off screen first so that nothing flickers.
    HDC memory = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(memory, &rcPaint, background);
    DeleteObject(background);
    painting_ = true;
    if (root_)
        root_->DoPaint(memory, rcPaint);
    painting_ = false;
    BitBlt(target, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top, memory,
           rcPaint.left, rcPaint.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void CPaintManagerUI::SendEvent(CControlUI* control, int type, POINT pt, WPARAM wParam)
{
    if (!control)
        return;
    TEventUI event;
    event.Type = static_cast<UIEVENT_TYPE>(type);
    event.pSender = control;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.dwTimestamp = GetTickCount();
    control->DoEvent(event);
}

void CPaintManagerUI::ShowToolTip(CControlUI* control)
{
    if (!window_)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = window_;
    tool.uId = 1;
    if (!control || control->GetToolTip().empty()) {
        if (toolTip_)
            ::SendMessageW(toolTip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        toolTipText_.clear();
        return;
    }
    if (!toolTip_) {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                   GetInstance(), nullptr);
        if (!toolTip_)
            return;
        tool.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ::SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    // The text must outlive the tooltip's use of it.
    toolTipText_ = control->GetToolTip();
    tool.lpszText = &toolTipText_[0];
    ::SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT below = {control->GetPos().left, control->GetPos().bottom + 2};
    ClientToScreen(window_, &below);
    ::SendMessageW(toolTip_, TTM_TRACKPOSITION, 0, MAKELPARAM(below.x, below.y));
    ::SendMessageW(toolTip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

HWND CPaintManagerUI::GetToolTipWindow() const
{
    return toolTip_;
}

void CPaintManagerUI::SetHot(CControlUI* control, POINT pt)
{
    if (control == hot_)
        return;
    ShowToolTip(nullptr);
    CControlUI* old = hot_;
    hot_ = control;
    if (old)
        SendEvent(old, UIEVENT_MOUSELEAVE, pt, 0);
    if (hot_)
        SendEvent(hot_, UIEVENT_MOUSEENTER, pt, 0);
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!window_)
        return false;
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uMsg) {
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT: {
        RECT update;
        if (GetUpdateRect(window_, &update, FALSE)) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window_, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(window_, &ps);
        } else {
            // A WM_PAINT sent on purpose, with nothing invalid: paint everything.
            GetClientRect(window_, &update);
            HDC dc = GetDC(window_);
            Paint(dc, update);
            ReleaseDC(window_, dc);
        }
        if (!firstPaintDone_ && root_) {
            firstPaintDone_ = true;
            SendNotify(root_, L"windowinit");
        }
        result = 0;
        return true;
    }
    case WM_SIZE:
        needUpdate_ = true;
        InvalidateRect(window_, nullptr, FALSE);
        return false;
    case WM_MOUSEMOVE: {
        if (!mouseTracking_) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, window_, HOVER_DEFAULT};
            mouseTracking_ = TrackMouseEvent(&track) != FALSE;
        }
        if (captured_) {
            SendEvent(captured_, UIEVENT_MOUSEMOVE, pt, wParam);
        } else {
            CControlUI* control = FindControl(pt);
            SetHot(control, pt);
            if (hot_)
                SendEvent(hot_, UIEVENT_MOUSEMOVE, pt, wParam);
        }
        return false;
    }
    case WM_MOUSEHOVER:
        // Hover is reported once; the next move asks for it again.
        mouseTracking_ = false;
        ShowToolTip(FindControl(pt));
        return false;
    case WM_MOUSELEAVE:
        mouseTracking_ = false;
        ShowToolTip(nullptr);
        if (!captured_)
            SetHot(nullptr, pt);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window_);
        CControlUI* control = FindControl(pt);
        if (!control || !control->IsEnabled())
            return false;
        SetHot(control, pt);
        captured_ = control;
        SetCapture(window_);
        SendEvent(control, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam);
        return false;
    }
    case WM_LBUTTONUP: {
        CControlUI* control = captured_;
        captured_ = nullptr;
        if (GetCapture() == window_)
            ReleaseCapture();
        // Last: the control's click may close the window.
        if (control)
            SendEvent(control, UIEVENT_BUTTONUP, pt, wParam);
        return false;
    }
    case WM_MOUSEWHEEL: {
        ScreenToClient(window_, &pt);
        if (CControlUI* control = FindControl(pt))
            SendEvent(control, UIEVENT_SCROLLWHEEL, pt, wParam);
        return false;
    }
    default: return false;
    }
}
