#include "SkinAccessible.h"

#include <string>
#include <vector>

#include "CControlUI.h"
#include "CPaintManagerUI.h"

namespace {

HRESULT Text(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void ChildId(VARIANT* out, long id)
{
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = id;
}

} // namespace

SkinAccessible::SkinAccessible(CPaintManagerUI* manager) : manager_(manager) {}

HWND SkinAccessible::Window() const
{
    return manager_ ? manager_->GetPaintWindow() : nullptr;
}

CControlUI* SkinAccessible::Resolve(const VARIANT& child, HRESULT& hr) const
{
    hr = S_OK;
    if (!manager_ || !Window()) {
        hr = CO_E_OBJNOTCONNECTED;
        return nullptr;
    }
    if (child.vt != VT_I4) {
        hr = E_INVALIDARG;
        return nullptr;
    }
    if (child.lVal == CHILDID_SELF)
        return nullptr;
    const std::vector<CControlUI*> controls = manager_->GetAccessibleControls();
    if (child.lVal < 1 || child.lVal > static_cast<long>(controls.size())) {
        hr = E_INVALIDARG;
        return nullptr;
    }
    return controls[static_cast<size_t>(child.lVal - 1)];
}

HRESULT SkinAccessible::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG SkinAccessible::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG SkinAccessible::Release()
{
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT SkinAccessible::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}

HRESULT SkinAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT SkinAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT SkinAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT SkinAccessible::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    if (!Window())
        return CO_E_OBJNOTCONNECTED;
    // The window's own object, which the system provides.
    return AccessibleObjectFromWindow(Window(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
}

HRESULT SkinAccessible::get_accChildCount(long* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    if (!manager_ || !Window())
        return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(manager_->GetAccessibleControls().size());
    return S_OK;
}

HRESULT SkinAccessible::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    HRESULT hr;
    Resolve(child, hr);
    // The children are simple elements: their id stands for them.
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT SkinAccessible::get_accName(VARIANT child, BSTR* name)
{
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    if (control)
        return Text(control->GetAccessibleName(), name);
    const int length = GetWindowTextLengthW(Window());
    std::wstring title(static_cast<size_t>(length) + 1, L'\0');
    title.resize(static_cast<size_t>(GetWindowTextW(Window(), &title[0], length + 1)));
    return Text(title, name);
}

HRESULT SkinAccessible::ControlText(const VARIANT& child, BSTR* out, std::wstring (CControlUI::*what)() const) const
{
    if (out)
        *out = nullptr;
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    // The client itself has none of these texts; nor has a child, for help and keys.
    return Text(control && what ? (control->*what)() : std::wstring(), out);
}

HRESULT SkinAccessible::get_accValue(VARIANT child, BSTR* value)
{
    return ControlText(child, value, &CControlUI::GetAccessibleValue);
}

HRESULT SkinAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    return ControlText(child, description, &CControlUI::GetAccessibleDescription);
}

HRESULT SkinAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_INVALIDARG;
    VariantInit(role);
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    role->vt = VT_I4;
    role->lVal = control ? control->GetAccessibleRole() : ROLE_SYSTEM_CLIENT;
    return S_OK;
}

HRESULT SkinAccessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_INVALIDARG;
    VariantInit(state);
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    state->vt = VT_I4;
    if (control) {
        state->lVal = static_cast<LONG>(control->GetAccessibleState());
    } else {
        state->lVal = STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == Window() && !manager_->GetFocus())
            state->lVal |= STATE_SYSTEM_FOCUSED;
    }
    return S_OK;
}

HRESULT SkinAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    return ControlText(child, help, nullptr);
}

HRESULT SkinAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    HRESULT hr;
    Resolve(child, hr);
    if (file)
        *file = nullptr;
    if (topic)
        *topic = -1;
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT SkinAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return ControlText(child, shortcut, nullptr);
}

HRESULT SkinAccessible::get_accFocus(VARIANT* child)
{
    if (!child)
        return E_INVALIDARG;
    VariantInit(child);
    if (!manager_ || !Window())
        return CO_E_OBJNOTCONNECTED;
    if (GetFocus() != Window())
        return S_FALSE; // VT_EMPTY: the focus is not in this window
    const long id = manager_->GetAccessibleId(manager_->GetAccessibleFocus());
    ChildId(child, id > 0 ? id : CHILDID_SELF);
    return S_OK;
}

HRESULT SkinAccessible::get_accSelection(VARIANT* children)
{
    if (!children)
        return E_INVALIDARG;
    VariantInit(children);
    return manager_ && Window() ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT SkinAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    return ControlText(child, action, &CControlUI::GetAccessibleAction);
}

HRESULT SkinAccessible::accSelect(long flags, VARIANT child)
{
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    if (!control || !(flags & SELFLAG_TAKEFOCUS))
        return S_FALSE;
    return manager_->FocusAccessible(control) ? S_OK : S_FALSE;
}

HRESULT SkinAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    *left = *top = *width = *height = 0;
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    RECT rc;
    if (control) {
        rc = control->GetAccessibleRect();
    } else {
        GetClientRect(Window(), &rc);
    }
    POINT corner = {rc.left, rc.top};
    ClientToScreen(Window(), &corner);
    *left = corner.x;
    *top = corner.y;
    *width = rc.right - rc.left;
    *height = rc.bottom - rc.top;
    return S_OK;
}

HRESULT SkinAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_INVALIDARG;
    VariantInit(end);
    HRESULT hr;
    Resolve(start, hr);
    if (FAILED(hr))
        return hr;
    const long count = static_cast<long>(manager_->GetAccessibleControls().size());
    const long from = start.lVal;
    long to = 0;
    switch (direction) {
    case NAVDIR_FIRSTCHILD: to = from == CHILDID_SELF && count > 0 ? 1 : 0; break;
    case NAVDIR_LASTCHILD: to = from == CHILDID_SELF ? count : 0; break;
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
    case NAVDIR_RIGHT: to = from != CHILDID_SELF && from < count ? from + 1 : 0; break;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
    case NAVDIR_LEFT: to = from > 1 ? from - 1 : 0; break;
    default: return E_INVALIDARG;
    }
    if (to == 0)
        return S_FALSE;
    ChildId(end, to);
    return S_OK;
}

HRESULT SkinAccessible::accHitTest(long left, long top, VARIANT* child)
{
    if (!child)
        return E_INVALIDARG;
    VariantInit(child);
    if (!manager_ || !Window())
        return CO_E_OBJNOTCONNECTED;
    POINT pt = {left, top};
    ScreenToClient(Window(), &pt);
    RECT client;
    GetClientRect(Window(), &client);
    if (!PtInRect(&client, pt))
        return S_FALSE;
    ChildId(child, manager_->GetAccessibleId(manager_->GetAccessibleControlAt(pt)));
    return S_OK;
}

HRESULT SkinAccessible::accDoDefaultAction(VARIANT child)
{
    HRESULT hr;
    CControlUI* control = Resolve(child, hr);
    if (FAILED(hr))
        return hr;
    if (!control || control->GetAccessibleAction().empty())
        return DISP_E_MEMBERNOTFOUND;
    manager_->PostAccessibleAction(control);
    return S_OK;
}

HRESULT SkinAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT SkinAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
