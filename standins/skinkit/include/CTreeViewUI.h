#pragma once
#include "CTreeNodeUI.h"
#include "CVerticalLayoutUI.h"

// A scrolling list of tree nodes. Like the list it is, it holds every node of every
// level in display order: adding a node adds its descendants after it, adding a
// child to a node in the view inserts it after the node's last descendant. GetCount
// and GetItemAt therefore see all levels. Collapsed nodes hide their descendants.
// On every node it takes in, the view subscribes OnCheckBoxChanged to the check box
// (checking a node checks its descendants) and OnFolderChanged to the expand button,
// unless the handler was removed from that node's control before (a window that
// decides check states itself removes it right after creating the node).
// The view is one tab stop. With the focus, one node is current (the first one shown
// when none is): Up and Down move to the node shown above or below, Home and End to
// the first and last, Right expands a collapsed node or goes to an expanded node's
// first child, Left collapses an expanded node or goes to the parent, and Space
// toggles the node's check box as a click on it does. A click on a node makes it
// current.
class CTreeViewUI : public CVerticalLayoutUI {
public:
    CTreeViewUI();

    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

    // Only tree nodes are accepted.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    // Removes the node and its descendants.
    bool Remove(CControlUI* control) override;

    // Expands or collapses one node, or every node when node is none.
    void SetItemExpand(bool expanded, CTreeNodeUI* node = nullptr);

    // Handlers of the nodes' check boxes and expand buttons (TNotifyUI* parameter).
    bool OnCheckBoxChanged(void* param);
    bool OnFolderChanged(void* param);

    int GetItemHeight() const { return Scaled(itemHeight_); }
    void SetItemHeight(int height)
    {
        itemHeight_ = height;
        NeedUpdate();
    }
    int GetIndent() const { return Scaled(indent_); }
    int GetSkinIndent() const { return indent_; }

    // The current node (none before the view first had the focus, or once it is gone).
    CTreeNodeUI* GetCurrentNode() const { return current_; }
    void SetCurrentNode(CTreeNodeUI* node);
    // Scrolls so that the node's row is wholly in view.
    void EnsureVisible(CTreeNodeUI* node);
    void DoEvent(TEventUI& event) override;
    // An outline; its shown nodes are told one by one after it.
    int GetAccessibleRole() const override;
    DWORD GetAccessibleState() const override;
    bool DoKey(UINT key) override;
    RECT GetFocusRect(HDC hdc) const override;
    void OnFocusFrom(CControlUI* inner) override;

    // Used by CTreeNodeUI::Add for a node already in the view.
    void InsertChildNode(CTreeNodeUI* parent, CTreeNodeUI* child);

protected:
    bool IsTabStopByDefault() const override { return true; }
    int LayoutChildren(RECT rc) override;

private:
    void TakeIn(CTreeNodeUI* node);
    // The nodes shown (every ancestor expanded), in display order.
    std::vector<CTreeNodeUI*> ShownNodes() const;

    int itemHeight_ = 24;
    int indent_ = 16;
    CTreeNodeUI* current_ = nullptr;
};
