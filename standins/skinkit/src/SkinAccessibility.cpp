#include "SkinAccessibility.h"

#include <oleacc.h>

#include "CContainerUI.h"
#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "CTreeNodeUI.h"
#include "CTreeViewUI.h"
#include "SkinAccessible.h"

namespace {

void Collect(CControlUI* control, std::vector<CControlUI*>& out)
{
    if (!control || !control->IsVisible())
        return;
    if (auto* node = dynamic_cast<CTreeNodeUI*>(control)) {
        if (!node->IsShownInTree())
            return;
    }
    if (control->GetAccessibleRole() != 0)
        out.push_back(control);
    if (!control->HasAccessibleParts())
        return;
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i)
            Collect(container->GetItemAt(i), out);
    }
}

UINT ActionMessage()
{
    static const UINT message = RegisterWindowMessageW(L"skinkit accessible default action");
    return message;
}

} // namespace

SkinAccessibility::~SkinAccessibility()
{
    Detach();
}

void SkinAccessibility::Detach()
{
    if (!object_)
        return;
    // Readers may hold it longer than the window lives.
    object_->Disconnect();
    object_->Release();
    object_ = nullptr;
}

bool SkinAccessibility::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (uMsg == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT)) {
        if (!object_)
            object_ = new SkinAccessible(&manager_);
        result = LresultFromObject(IID_IAccessible, wParam, object_);
        // Without COM in this thread there is nothing to give: the system's own
        // object stands in.
        return SUCCEEDED(result);
    }
    if (uMsg == ActionMessage()) {
        // Only a control that is still told (not deleted meanwhile) acts.
        auto* control = reinterpret_cast<CControlUI*>(lParam);
        if (IdOf(control) > 0)
            control->DoAccessibleAction();
        result = 0;
        return true;
    }
    return false;
}

std::vector<CControlUI*> SkinAccessibility::Controls() const
{
    std::vector<CControlUI*> controls;
    Collect(manager_.GetRoot(), controls);
    return controls;
}

long SkinAccessibility::IdOf(const CControlUI* control) const
{
    if (!control)
        return 0;
    const std::vector<CControlUI*> controls = Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control)
            return static_cast<long>(i + 1);
    }
    return 0;
}

CControlUI* SkinAccessibility::Focus() const
{
    CControlUI* focus = manager_.GetFocus();
    if (auto* tree = dynamic_cast<CTreeViewUI*>(focus)) {
        if (tree->GetCurrentNode())
            return tree->GetCurrentNode();
    }
    return focus;
}

CControlUI* SkinAccessibility::ControlAt(POINT pt) const
{
    // The innermost control there that is told, or that a told one is made of.
    CControlUI* told = nullptr;
    for (CControlUI* control = manager_.FindControl(pt); control; control = control->GetParent()) {
        if (control->GetAccessibleRole() != 0 && !told)
            told = control;
        if (!control->HasAccessibleParts())
            told = control;
    }
    return told;
}

bool SkinAccessibility::GiveFocus(CControlUI* control)
{
    if (auto* node = dynamic_cast<CTreeNodeUI*>(control)) {
        CTreeViewUI* tree = node->GetTreeView();
        if (!tree || !tree->IsTabStop())
            return false;
        manager_.SetFocus(tree);
        tree->SetCurrentNode(node);
        return true;
    }
    if (!control || !control->IsTabStop())
        return false;
    manager_.SetFocus(control);
    return true;
}

void SkinAccessibility::PostAction(CControlUI* control)
{
    if (HWND window = manager_.GetPaintWindow())
        PostMessageW(window, ActionMessage(), 0, reinterpret_cast<LPARAM>(control));
}

void SkinAccessibility::Notify(DWORD event, const CControlUI* control, bool painting)
{
    // Nothing to tell while the window is not shown, nor inside a paint or layout.
    HWND window = manager_.GetPaintWindow();
    if (!window || !control || painting || !IsWindowVisible(window))
        return;
    if (const long id = IdOf(control))
        NotifyWinEvent(event, window, OBJID_CLIENT, id);
}
