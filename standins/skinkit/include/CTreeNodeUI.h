#pragma once
#include <vector>

#include "CCheckBoxUI.h"
#include "CHorizontalLayoutUI.h"

class CTreeViewUI;

// One item of a tree view: a row (GetTreeNodeHoriznotal) holding an indent, the
// expand button (GetFolderButton, shown when the node has children), the check box
// (GetCheckBox) and the item button with the text (GetItemButton). The check box's
// and the folder button's parent is the row, whose parent is the node.
// Child nodes added to a node belong to it until the node joins a tree view; the
// view then owns the whole subtree.
class CTreeNodeUI : public CContainerUI {
public:
    CTreeNodeUI();
    ~CTreeNodeUI() override;

    const wchar_t* GetClass() const override;
    // "checkboxattr", "folderattr", "itemattr" (attribute lists for the parts),
    // "itemtext", "height" and the common ones.
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    SIZE EstimateSize(SIZE available) override;
    void SetPos(RECT rc) override;
    void SetVisible(bool visible = true) override;

    // Adds a child node (taking ownership); a control that is not a node goes into
    // the row after the item button.
    bool Add(CControlUI* control) override;
    // Child nodes: count, by index (none outside the range), parent.
    int GetCountChild() const { return static_cast<int>(children_.size()); }
    CTreeNodeUI* GetChildNode(int index) const;
    bool IsHasChild() const { return !children_.empty(); }
    CTreeNodeUI* GetParentNode() const { return parentNode_; }
    int GetTreeLevel() const;
    CTreeViewUI* GetTreeView() const { return treeView_; }

    void SetItemText(const std::wstring& text);
    std::wstring GetItemText() const;
    std::wstring GetText() const override { return GetItemText(); }
    void SetText(const std::wstring& text) override { SetItemText(text); }

    // Expanded nodes show their children.
    bool IsExpanded() const;
    void SetExpanded(bool expanded);

    // The check the node shows. By default its check box's; a window that draws
    // three states itself says which one is shown.
    enum class Check { Unchecked, Checked, Mixed };
    virtual Check GetCheck() const;

    // An outline item: its text, its level as value, checked or mixed, expanded or
    // collapsed; the default action clicks its check box.
    int GetAccessibleRole() const override;
    std::wstring GetAccessibleName() const override;
    std::wstring GetAccessibleValue() const override;
    DWORD GetAccessibleState() const override;
    std::wstring GetAccessibleAction() const override;
    bool DoAccessibleAction() override;
    bool HasAccessibleParts() const override { return false; }

    CHorizontalLayoutUI* GetTreeNodeHoriznotal() const { return row_; }
    CCheckBoxUI* GetFolderButton() const { return folderButton_; }
    CCheckBoxUI* GetCheckBox() const { return checkBox_; }
    COptionUI* GetItemButton() const { return itemButton_; }

    // Used by the tree view while it takes the node in.
    void SetTreeView(CTreeViewUI* view);
    void SetParentNode(CTreeNodeUI* parent) { parentNode_ = parent; }
    // The node and its descendants, depth first, this node first.
    void CollectSubtree(std::vector<CTreeNodeUI*>& out);
    // True when this node and every ancestor are visible and every ancestor expanded.
    bool IsShownInTree() const;
    // Used by the tree view when it removes a child node.
    void DetachChild(CTreeNodeUI* child);

protected:
    // Tells a screen reader that the check shown changed.
    void CheckChanged();

private:
    CTreeNodeUI* parentNode_ = nullptr;
    CTreeViewUI* treeView_ = nullptr;
    std::vector<CTreeNodeUI*> children_;
    CHorizontalLayoutUI* row_ = nullptr;
    CControlUI* indent_ = nullptr;
    CCheckBoxUI* folderButton_ = nullptr;
    CCheckBoxUI* checkBox_ = nullptr;
    COptionUI* itemButton_ = nullptr;
    bool nodeVisible_ = true;
};
