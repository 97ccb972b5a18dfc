#pragma once
#include <windows.h>

#include <vector>

class CControlUI;
class CPaintManagerUI;
class SkinAccessible;

// One window's side of screen readers: which of its controls are told and by which
// child id, the object it gives through WM_GETOBJECT (SkinAccessible), the default
// actions a reader asks for, carried out from the window's own messages, and the
// events that tell listening readers of changes.
class SkinAccessibility {
public:
    explicit SkinAccessibility(CPaintManagerUI& manager) : manager_(manager) {}
    ~SkinAccessibility();
    SkinAccessibility(const SkinAccessibility&) = delete;
    SkinAccessibility& operator=(const SkinAccessibility&) = delete;

    // The window is gone: the object given to readers answers that from now on.
    void Detach();
    // WM_GETOBJECT for the client, and the default actions posted; true when handled.
    bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The controls told, in document order (child id = index + 1): every shown
    // control with a role, not the parts of one that is told as a whole.
    std::vector<CControlUI*> Controls() const;
    long IdOf(const CControlUI* control) const;
    // The control with the focus as a reader sees it (a tree view's current node).
    CControlUI* Focus() const;
    CControlUI* ControlAt(POINT pt) const;
    bool GiveFocus(CControlUI* control);
    void PostAction(CControlUI* control);
    void Notify(DWORD event, const CControlUI* control, bool painting);

private:
    CPaintManagerUI& manager_;
    SkinAccessible* object_ = nullptr;
};
