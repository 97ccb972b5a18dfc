// A screen reader's view of windows, for the GUI tests: it reads them back through
// Microsoft Active Accessibility as any screen reader does (AccessibleObjectFromWindow
// on the window's client, then the children's name, role, state, value, default
// action and location), from a process of its own.
//
//   msaa_reader.exe dump CLASS...        every visible top-level window of these classes
//   msaa_reader.exe plain                a plain Win32 dialog of its own (in a second
//                                        process), read the same way: the platform's check
//   msaa_reader.exe do CLASS ID          the default action of child ID
//   msaa_reader.exe focus CLASS ID       gives child ID the focus (accSelect)
//
// Output: one JSON object per line, UTF-8: {"window":...} for a window, then
// {"id":N,"role":"push button",...} for each child (id 0 is the client itself).
// Exit code: 0; 2 no such window; 3 the object could not be had or read; 64 usage.
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

const int kUsage = 64;
const int kNoWindow = 2;
const int kUnreadable = 3;

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::string Json(const std::wstring& text)
{
    std::string out = "\"";
    for (char c : Utf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            wsprintfA(escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void Print(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::wstring RoleName(long role)
{
    switch (role) {
    case ROLE_SYSTEM_CLIENT: return L"client";
    case ROLE_SYSTEM_WINDOW: return L"window";
    case ROLE_SYSTEM_DIALOG: return L"dialog";
    case ROLE_SYSTEM_PUSHBUTTON: return L"push button";
    case ROLE_SYSTEM_CHECKBUTTON: return L"check button";
    case ROLE_SYSTEM_RADIOBUTTON: return L"radio button";
    case ROLE_SYSTEM_STATICTEXT: return L"static text";
    case ROLE_SYSTEM_TEXT: return L"text";
    case ROLE_SYSTEM_PROGRESSBAR: return L"progress bar";
    case ROLE_SYSTEM_OUTLINE: return L"outline";
    case ROLE_SYSTEM_OUTLINEITEM: return L"outline item";
    case ROLE_SYSTEM_TITLEBAR: return L"title bar";
    case ROLE_SYSTEM_GRAPHIC: return L"graphic";
    default: return L"role " + std::to_wstring(role);
    }
}

std::string StateNames(long state)
{
    const struct {
        long bit;
        const char* name;
    } names[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
        {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_MIXED, "mixed"},
        {STATE_SYSTEM_READONLY, "readonly"},       {STATE_SYSTEM_HOTTRACKED, "hottracked"},
        {STATE_SYSTEM_EXPANDED, "expanded"},       {STATE_SYSTEM_COLLAPSED, "collapsed"},
        {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
    };
    std::string out = "[";
    for (const auto& name : names) {
        if (state & name.bit)
            out += std::string(out.size() > 1 ? "," : "") + "\"" + name.name + "\"";
    }
    return out + "]";
}

std::wstring Take(BSTR text)
{
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

VARIANT Child(long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// One element as a JSON line; false when even its role cannot be read.
bool PrintElement(IAccessible* object, long id)
{
    const VARIANT child = Child(id);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    if (FAILED(object->get_accRole(child, &role)) || role.vt != VT_I4)
        return false;
    object->get_accState(child, &state);
    BSTR text = nullptr;
    object->get_accName(child, &text);
    const std::wstring name = Take(text);
    text = nullptr;
    object->get_accValue(child, &text);
    const std::wstring value = Take(text);
    text = nullptr;
    object->get_accDescription(child, &text);
    const std::wstring description = Take(text);
    text = nullptr;
    object->get_accDefaultAction(child, &text);
    const std::wstring action = Take(text);
    long left = 0, top = 0, width = 0, height = 0;
    object->accLocation(&left, &top, &width, &height, child);
    Print("{\"id\":" + std::to_string(id) + ",\"role\":" + Json(RoleName(role.lVal)) + ",\"name\":" + Json(name)
          + ",\"value\":" + Json(value) + ",\"description\":" + Json(description) + ",\"action\":" + Json(action)
          + ",\"state\":" + StateNames(state.vt == VT_I4 ? state.lVal : 0) + ",\"location\":[" + std::to_string(left)
          + "," + std::to_string(top) + "," + std::to_string(width) + "," + std::to_string(height) + "]}");
    return true;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[1024] = L"";
    GetWindowTextW(window, title, 1024);
    return title;
}

struct Search {
    std::vector<std::wstring> classes;
    std::vector<HWND> found;
};

BOOL CALLBACK Look(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window))
        return TRUE;
    const std::wstring name = ClassOf(window);
    for (const std::wstring& wanted : search->classes) {
        if (name == wanted)
            search->found.push_back(window);
    }
    return TRUE;
}

std::vector<HWND> Windows(const std::vector<std::wstring>& classes)
{
    Search search;
    search.classes = classes;
    EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

IAccessible* ClientOf(HWND window)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// The window line, the client and every child; false when the object cannot be read.
bool Dump(HWND window)
{
    RECT rc;
    GetWindowRect(window, &rc);
    Print("{\"window\":" + Json(ClassOf(window)) + ",\"title\":" + Json(TitleOf(window)) + ",\"rect\":["
          + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right - rc.left) + ","
          + std::to_string(rc.bottom - rc.top) + "]}");
    IAccessible* client = ClientOf(window);
    if (!client)
        return false;
    long count = 0;
    bool ok = SUCCEEDED(client->get_accChildCount(&count)) && PrintElement(client, CHILDID_SELF);
    // AccessibleChildren, as readers walk: simple elements come back as ids, others
    // as objects of their own (the system's proxies give child windows so).
    std::vector<VARIANT> children(static_cast<size_t>(count > 0 ? count : 0));
    long got = 0;
    if (ok && count > 0 && SUCCEEDED(AccessibleChildren(client, 0, count, children.data(), &got))) {
        for (long i = 0; i < got; ++i) {
            VARIANT& child = children[static_cast<size_t>(i)];
            if (child.vt == VT_I4) {
                ok = PrintElement(client, child.lVal) && ok;
            } else if (child.vt == VT_DISPATCH && child.pdispVal) {
                IAccessible* own = nullptr;
                if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own)))) {
                    // A child window: its own object, or (where the system's object for
                    // the window says little, as Wine's does) its client's.
                    HWND childWindow = nullptr;
                    if (!PrintElement(own, CHILDID_SELF)) {
                        IAccessible* inner = nullptr;
                        if (SUCCEEDED(WindowFromAccessibleObject(own, &childWindow)) && childWindow)
                            inner = ClientOf(childWindow);
                        ok = inner && PrintElement(inner, CHILDID_SELF) && ok;
                        if (inner)
                            inner->Release();
                    }
                    own->Release();
                }
            }
            VariantClear(&child);
        }
    }
    VARIANT focus;
    VariantInit(&focus);
    if (SUCCEEDED(client->get_accFocus(&focus)) && focus.vt == VT_I4)
        Print("{\"focus\":" + std::to_string(focus.lVal) + "}");
    VariantClear(&focus);
    client->Release();
    return ok;
}

int DumpClasses(const std::vector<std::wstring>& classes)
{
    const std::vector<HWND> windows = Windows(classes);
    if (windows.empty())
        return kNoWindow;
    bool ok = true;
    for (HWND window : windows)
        ok = Dump(window) && ok;
    return ok ? 0 : kUnreadable;
}

int OnChild(const std::wstring& className, long id, bool action)
{
    const std::vector<HWND> windows = Windows({className});
    if (windows.empty())
        return kNoWindow;
    IAccessible* client = ClientOf(windows.front());
    if (!client)
        return kUnreadable;
    const HRESULT hr = action ? client->accDoDefaultAction(Child(id)) : client->accSelect(SELFLAG_TAKEFOCUS, Child(id));
    client->Release();
    return SUCCEEDED(hr) ? 0 : kUnreadable;
}

// The plain dialog: a window with the system's own controls and nothing of ours.
const wchar_t kPlainClass[] = L"MsaaReaderPlainDialog";

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int ShowPlainDialog()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PlainProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPlainClass;
    RegisterClassW(&wc);
    HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, kPlainClass, L"Plain dialog", WS_POPUPWINDOW | WS_CAPTION, 10,
                                  10, 300, 160, nullptr, nullptr, wc.hInstance, nullptr);
    CreateWindowExW(0, L"STATIC", L"A plain text", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, dialog, nullptr,
                    wc.hInstance, nullptr);
    HWND check = CreateWindowExW(0, L"BUTTON", L"Remember the choice", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 40,
                                 200, 20, dialog, nullptr, wc.hInstance, nullptr);
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 70, 80, 26, dialog,
                    reinterpret_cast<HMENU>(IDOK), wc.hInstance, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetTimer(dialog, 1, 60000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

int ReadPlainDialog()
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    std::wstring command = std::wstring(L"\"") + self + L"\" show-plain-dialog";
    if (!CreateProcessW(self, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return kUnreadable;
    std::vector<HWND> windows;
    for (int i = 0; i < 100 && windows.empty(); ++i) {
        Sleep(100);
        windows = Windows({kPlainClass});
    }
    const int result = windows.empty() ? kNoWindow : Dump(windows.front()) ? 0 : kUnreadable;
    TerminateProcess(process.hProcess, 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return kUsage;
    const std::wstring command = argv[1];
    if (command == L"show-plain-dialog")
        return ShowPlainDialog();
    CoInitialize(nullptr);
    int result = kUsage;
    if (command == L"dump" && argc > 2)
        result = DumpClasses(std::vector<std::wstring>(argv + 2, argv + argc));
    else if (command == L"plain")
        result = ReadPlainDialog();
    else if ((command == L"do" || command == L"focus") && argc == 4)
        result = OnChild(argv[2], _wtol(argv[3]), command == L"do");
    CoUninitialize();
    return result;
}
