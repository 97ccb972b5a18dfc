#pragma once
#include <vector>

#include "CControlUI.h"

class CScrollBarUI;

// A control holding others, which it owns and deletes. The layouts place them; the
// plain container stacks each child over its whole inner rectangle. With a vertical
// scroll bar (attribute vscrollbar="true") content taller than the container
// scrolls.
class CContainerUI : public CControlUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetPos(RECT rc) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hdc, const RECT& rcPaint) override;
    CControlUI* FindControl(const std::wstring& name) override;
    CControlUI* FindControlAt(POINT pt) override;

    // The container takes ownership. False (and the control untouched) for none.
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Deletes the control; false when it is not a child.
    virtual bool Remove(CControlUI* control);
    virtual void RemoveAll();
    virtual int GetCount() const { return static_cast<int>(items_.size()); }
    // None outside [0, GetCount()).
    virtual CControlUI* GetItemAt(int index) const;
    int GetItemIndex(CControlUI* control) const;

    RECT GetInset() const { return Scaled(inset_); }
    void SetInset(RECT inset);
    int GetChildPadding() const { return Scaled(childPadding_); }
    void SetChildPadding(int padding);

    // None unless the container scrolls.
    CScrollBarUI* GetVerticalScrollBar() const { return verticalScrollBar_; }
    void EnableScrollBar(bool enableVertical = true);
    // Moves the content so that it starts pos pixels above the top.
    virtual void SetScrollPos(int pos);
    int GetScrollPos() const;

protected:
    // Places the children inside rc (the inner rectangle); returns the height the
    // content needs, which decides the scroll range.
    virtual int LayoutChildren(RECT rc);
    RECT InnerRect() const;

    std::vector<CControlUI*> items_;
    RECT inset_ = {0, 0, 0, 0};
    int childPadding_ = 0;
    CScrollBarUI* verticalScrollBar_ = nullptr;
    bool deleting_ = false;
};
