#pragma once

#include <string>
#include <vector>

class IUninstallNode;
class IUIController;

// The uninstaller's one model: the product, its component tree, the selection and
// the run. Reached by the entry point, the windows and the run.
class IUninstallModel {
public:
    virtual void RunUninstall() = 0;
    virtual void Load() = 0;
    virtual std::wstring GetDisplayName() = 0;
    virtual int GetNodeCount() const = 0;
    // None for a negative index or one not below GetNodeCount().
    virtual IUninstallNode* GetNode(int index) const = 0;
    virtual void SetUIController(IUIController* controller) = 0;
    virtual void FinishAndRemoveSelf() = 0;
    // True when the run may start.
    virtual bool ConfirmUninstall() = 0;
    virtual std::wstring GetResourceArchiveName() const = 0;
    virtual std::vector<std::wstring> GetPictures() const = 0;
    virtual void SetRemoveAll(bool removeAll) = 0;
    // The program itself when, once the run is over, it will be left to the next
    // restart rather than removed by its batch (no safe name for the batch); else
    // empty. Asked before FinishAndRemoveSelf, for the restart notice.
    virtual std::wstring GetProgramLeftForRestart() const = 0;
    virtual ~IUninstallModel() = default;
};
