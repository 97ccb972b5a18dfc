#pragma once
// One item of the main window's component tree: a tree node with a three-way check
// state, drawn only through the check box's images, and the model node it shows.
#include <string>

#include "CTreeNodeUI.h"

class IUninstallNode;

class OvUninstallNodeUI : public CTreeNodeUI {
public:
    enum CheckState { kChecked = 0, kUnchecked = 1, kHalfChecked = 2 };

    OvUninstallNodeUI();
    ~OvUninstallNodeUI() override;

    int GetCheckState() const { return checkState_; }
    // Sets the state and the check box's picture for it.
    void SetCheckState(int state);
    // The three states as the toolkit (and so a screen reader) knows them.
    Check GetCheck() const override;

    // The model's node (owned by the model).
    IUninstallNode* GetNode() const { return node_; }
    void SetNode(IUninstallNode* node) { node_ = node; }

    // The "checkboxattr" list for a state: the same picture when normal and selected,
    // so the check box's own toggle never shows.
    static std::wstring CheckBoxAttributes(int state);
    // The "folderattr" list of an item with children.
    static const wchar_t kFolderAttributes[];

private:
    int checkState_ = kUnchecked;
    IUninstallNode* node_ = nullptr;
};
