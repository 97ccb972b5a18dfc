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

    int GetItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height)
    {
        itemHeight_ = height;
        NeedUpdate();
    }
    int GetIndent() const { return indent_; }

    // Used by CTreeNodeUI::Add for a node already in the view.
    void InsertChildNode(CTreeNodeUI* parent, CTreeNodeUI* child);

protected:
    int LayoutChildren(RECT rc) override;

private:
    void TakeIn(CTreeNodeUI* node);

    int itemHeight_ = 24;
    int indent_ = 16;
};
