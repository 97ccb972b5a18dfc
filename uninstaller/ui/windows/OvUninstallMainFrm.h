#pragma once
// The main window: the product's components as a tree of check boxes, a select-all
// box and the buttons to uninstall or cancel. Starting the uninstall asks the model
// to confirm, hides this window and runs the progress window modally; in silent
// mode that happens at once, unseen. Destroying the object posts the quit message.
#include <memory>
#include <string>

#include "OvUninstallCheckTree.h"
#include "OvSkinWindow.h"

class CCheckBoxUI;
class CTreeViewUI;
class IUninstallModel;
class OvUninstallProcess;

class OvUninstallMainFrm : public OvSkinWindow {
public:
    explicit OvUninstallMainFrm(IUninstallModel& model);
    ~OvUninstallMainFrm() override;

    void InitWindow() override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

    const OvUninstallCheckTree& Tree() const { return tree_; }

private:
    // Notifications of the items' check boxes.
    bool OnNodeClick(void* param);
    void SelectAll();
    // The product's display name in the window's heading (LabelTitle), string 57.
    void ShowProductInHeading();
    void StartUninstall();

    IUninstallModel& model_;
    CCheckBoxUI* selectAll_ = nullptr;
    CTreeViewUI* treeView_ = nullptr;
    OvUninstallCheckTree tree_;
    // Set except while a node click is handled.
    bool notifyGuard_ = true;
    // The progress window's window outlives its modal loop: it stays, hidden, until
    // the program ends, and its destruction would end the process.
    std::unique_ptr<OvUninstallProcess> process_;
};
