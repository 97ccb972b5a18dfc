#pragma once
#include <windows.h>

#include <string>

#include "CEventSource.h"
#include "TEventUI.h"

class CPaintManagerUI;

// Base of every control of a skin: a rectangle placed by its parent's layout, with a
// name, a text, colours, a background image and the attribute strings of the skin
// format (see SKIN-FORMAT.txt). Controls are owned by their container; the root is
// owned by the paint manager.
class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // The class the window's hit-testing and the skin know the control by: "Control",
    // "Label", "Caption", "Button", "Option", "CheckBox", "Progress", "ScrollBar",
    // "VerticalLayout", "HorizontalLayout", "Container", "TreeView", "TreeNode".
    virtual const wchar_t* GetClass() const;

    const std::wstring& GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    virtual std::wstring GetText() const { return text_; }
    virtual void SetText(const std::wstring& text);
    const std::wstring& GetToolTip() const { return toolTip_; }
    void SetToolTip(const std::wstring& text) { toolTip_ = text; }

    CPaintManagerUI* GetManager() const { return manager_; }
    CControlUI* GetParent() const { return parent_; }
    // Called when the control joins a window (or a container that is in one).
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);

    // Placement. Width and height 0 mean "share what is left"; padding is the margin
    // around the control inside its parent (left, top, right, bottom).
    // Sizes are given as a skin gives them, in pixels at 96 DPI, and answered (the
    // getters, positions) in pixels of the window's DPI; GetSkin... answer them as
    // given.
    const RECT& GetPos() const { return pos_; }
    virtual void SetPos(RECT rc);
    RECT GetPadding() const;
    void SetPadding(RECT padding);
    int GetFixedWidth() const;
    int GetSkinFixedWidth() const { return fixedWidth_; }
    RECT GetSkinPadding() const { return padding_; }
    void SetFixedWidth(int width);
    int GetFixedHeight() const;
    void SetFixedHeight(int height);
    int GetMinWidth() const;
    void SetMinWidth(int width);
    int GetMinHeight() const;
    void SetMinHeight(int height);
    // A size of the skin (96 DPI) in the window's pixels.
    int Scaled(int value) const;
    RECT Scaled(RECT rc) const;
    // Size the control asks for in its parent's layout; 0 for "whatever is left".
    virtual SIZE EstimateSize(SIZE available);

    bool IsVisible() const { return visible_; }
    virtual void SetVisible(bool visible = true);
    bool IsEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled = true);

    DWORD GetBkColor() const { return bkColor_; }
    void SetBkColor(DWORD argb);
    DWORD GetBorderColor() const { return borderColor_; }
    void SetBorderColor(DWORD argb);
    int GetBorderSize() const;
    void SetBorderSize(int size);
    // An image descriptor: a file name in the archive, or "file='x.png' source='l,t,r,b'
    // dest='l,t,r,b'". An image that cannot be read draws nothing.
    const std::wstring& GetBkImage() const { return bkImage_; }
    void SetBkImage(const std::wstring& image);

    // Index into the window's font table (the skin's Font elements, in order); -1 is
    // the window's default font.
    int GetFont() const { return font_; }
    void SetFont(int index);
    DWORD GetTextColor() const { return textColor_; }
    void SetTextColor(DWORD argb);

    // One skin attribute by name; unknown names are ignored.
    virtual void SetAttribute(const std::wstring& name, const std::wstring& value);
    // name="value" pairs separated by spaces, as in "width=\"15\" height=\"15\" ".
    // False (and nothing more applied) at the first pair that cannot be read.
    bool ApplyAttributeList(const std::wstring& list);

    // The control named name in this subtree (this one included), or none.
    virtual CControlUI* FindControl(const std::wstring& name);
    // The innermost visible control at the client point, or none.
    virtual CControlUI* FindControlAt(POINT pt);

    void Invalidate();
    // Asks the window to lay its controls out again before the next paint.
    void NeedUpdate();

    virtual void DoEvent(TEventUI& event);
    virtual void DoPaint(HDC hdc, const RECT& rcPaint);

    // Keyboard focus. A tab stop takes the focus with Tab and Shift+Tab (in document
    // order) and with a click on it or inside it; buttons, options, check boxes and
    // tree views are tab stops unless the skin says tabstop="false". Only a visible,
    // enabled control whose parents are all visible takes the focus.
    bool IsTabStop() const;
    void SetTabStop(bool tabStop) { tabStop_ = tabStop ? 1 : 0; }
    bool IsFocused() const;
    // True when the control and every parent are visible.
    bool IsShown() const;
    // A key pressed while the control has the focus (Tab, Enter and Esc excepted);
    // true when it was used.
    virtual bool DoKey(UINT key);
    // Where the focus mark is drawn (a dotted rectangle).
    virtual RECT GetFocusRect(HDC hdc) const;
    // The focus came to this control from a click on inner, one of its parts.
    virtual void OnFocusFrom(CControlUI* inner);

    // What a screen reader is told of the control (Microsoft Active Accessibility):
    // its role (a ROLE_SYSTEM_ value; 0 for a control that is only layout or
    // decoration, which is not told), name (the text, else the tooltip), value,
    // state (STATE_SYSTEM_ bits), description (the tooltip when it is not the name)
    // and default action, which DoAccessibleAction carries out.
    virtual int GetAccessibleRole() const;
    virtual std::wstring GetAccessibleName() const;
    virtual std::wstring GetAccessibleValue() const;
    virtual DWORD GetAccessibleState() const;
    std::wstring GetAccessibleDescription() const;
    virtual std::wstring GetAccessibleAction() const;
    virtual bool DoAccessibleAction();
    // False for a control whose parts are told as the control alone (a tree node).
    virtual bool HasAccessibleParts() const { return true; }
    // The rectangle the reader is given (client coordinates).
    virtual RECT GetAccessibleRect() const { return pos_; }

    // Handlers called with the TNotifyUI* of every notification this control sends,
    // before the window's notifiers.
    CEventSource OnNotify;

    void SetUserData(const std::wstring& data) { userData_ = data; }
    const std::wstring& GetUserData() const { return userData_; }

protected:
    virtual bool IsTabStopByDefault() const { return false; }
    virtual void PaintBkColor(HDC hdc);
    virtual void PaintBkImage(HDC hdc);
    virtual void PaintStatusImage(HDC hdc);
    virtual void PaintText(HDC hdc);
    virtual void PaintBorder(HDC hdc);
    // Draws an image descriptor into rc (the control's rectangle unless given).
    bool DrawImage(HDC hdc, const std::wstring& image, const RECT* rc = nullptr);

    CPaintManagerUI* manager_ = nullptr;
    CControlUI* parent_ = nullptr;
    std::wstring name_;
    std::wstring text_;
    std::wstring toolTip_;
    std::wstring userData_;
    RECT pos_ = {0, 0, 0, 0};
    RECT padding_ = {0, 0, 0, 0};
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    int minWidth_ = 0;
    int minHeight_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    DWORD bkColor_ = 0;
    DWORD borderColor_ = 0;
    int borderSize_ = 0;
    std::wstring bkImage_;
    int font_ = -1;
    DWORD textColor_ = 0;
    // -1: as the class has it.
    int tabStop_ = -1;
};
