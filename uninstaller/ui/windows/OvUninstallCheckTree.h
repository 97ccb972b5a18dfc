#pragma once
// The main window's component tree: builds one item per visible model node under
// a tree view and keeps the items' check states and the nodes' selection in step.
// Parents show checked when every child is, unchecked when none is, half-checked
// otherwise (and stay selected then, so the run visits them).
#include <vector>

#include "CDelegateUI.h"

class CTreeViewUI;
class IUninstallModel;
class OvUninstallNodeUI;

class OvUninstallCheckTree {
public:
    // Loads the model and fills `view` (none: the items are made and dropped, the
    // selection still follows the rules). `onCheckBox` receives the notifications of
    // every item's check box, instead of the tree view's own handler.
    void Build(IUninstallModel& model, CTreeViewUI* view, const CDelegateUI& onCheckBox);

    // The state of `item` and its node; the same for every descendant; and, when
    // `upward`, each ancestor recomputed from its children, nearest first.
    static void SetCheck(OvUninstallNodeUI* item, bool check, bool upward);
    // A click on an item's check box: unchecked becomes checked, checked or
    // half-checked becomes unchecked. The item is the check box's row's parent.
    static OvUninstallNodeUI* ItemOfCheckBox(void* notification);
    void Click(OvUninstallNodeUI* item);
    // Every item (all levels of the view) to the opposite of `wasChecked`.
    void SelectAll(bool wasChecked);

    // True when every item is checked.
    bool AllChecked() const;
    // Items in creation order.
    const std::vector<OvUninstallNodeUI*>& Items() const { return items_; }

private:
    static void Apply(OvUninstallNodeUI* item, int state);
    CTreeViewUI* view_ = nullptr;
    std::vector<OvUninstallNodeUI*> items_;
};
