#pragma once

#include "IUninstallModel.h"
#include "OvUninstallNodeTree.h"

#include <string>
#include <vector>

class OvUninstallLog;
class OvUninstallNode;

// The installation model. Construction copies the silent flag, derives the product
// key and the record paths from the executable's path, reads the product's registry
// settings and takes the single-instance guard (ending the process with 14 when
// another instance runs). The tree is built by Load, once the main window asks.
class OvUninstallModel : public IUninstallModel {
public:
    // The process's one model, built for the running executable on first use and
    // never destroyed.
    static OvUninstallModel* Instance();

    // A model for the product whose uninstaller lies at `executablePath`.
    OvUninstallModel(bool silent, const std::wstring& executablePath);
    OvUninstallModel(const OvUninstallModel&) = delete;
    OvUninstallModel& operator=(const OvUninstallModel&) = delete;

    void RunUninstall() override;
    void Load() override;
    std::wstring GetDisplayName() override;
    int GetNodeCount() const override;
    IUninstallNode* GetNode(int index) const override;
    void SetUIController(IUIController* controller) override;
    std::wstring GetProgramLeftForRestart() const override;
    void FinishAndRemoveSelf() override;
    bool ConfirmUninstall() override;
    std::wstring GetResourceArchiveName() const override;
    std::vector<std::wstring> GetPictures() const override;
    void SetRemoveAll(bool removeAll) override;

    OvUninstallNode* GetComponentNode(int index) const { return tree_.Get(index); }
    bool IsSilent() const { return silent_; }
    bool IsRemoveAll() const { return removeAll_; }
    bool IsKeptSomething() const { return keptSomething_; }
    bool HasSharedComponents() const { return hasSharedComponents_; }
    bool IsInternational() const { return international_; }
    int GetSharedDecision() const { return sharedDecision_; }
    const std::wstring& GetProductKey() const { return productKey_; }
    const std::wstring& GetRecordPath() const { return recordPath_; }
    const std::wstring& GetSharedRecordPath() const { return sharedRecordPath_; }
    OvUninstallLog* GetProductRecord() const { return productRecord_; }
    OvUninstallLog* GetSharedRecord() const { return sharedRecord_; }
    // Registry keys the run found still holding something, in the order found.
    const std::vector<std::wstring>& GetComponentKeys() const { return componentKeys_; }

private:
    std::wstring UninstallKeyPath() const;
    void ReadProductSettings();
    std::vector<std::wstring> ReadSharedComponentNames() const;
    void TakeSingleInstanceGuard() const;
    // Shows the in-use notice (or, silent, logs it and ends the process) for the
    // first program of a candidate component that is in use.
    bool IsAnyProgramInUse();
    bool ReportIfInUse(const OvUninstallNode& node);
    // Deselects what the run must not remove: hidden or retained nodes, and parents
    // with a deselected child.
    void NormaliseSelection();
    // Record entries of the components the run will remove.
    int CountSteps() const;
    // The product's record and the shared components' record, those the run works on.
    std::vector<OvUninstallLog*> RunRecords() const;
    // After the run's clean-up: its notes go from every record, which is then saved,
    // or deleted (with the product's shortcut) once it holds nothing.
    void FinishRecords();
    // Whether the records still hold a component of the product (a section the
    // tree would show, or a shared component the product still lists).
    bool HoldsAnyComponent() const;
    bool ProductKeyExists() const;
    // The product's shortcut, its record and its Uninstall key (last, so a kill on
    // the way leaves the key for the next run to finish from).
    void RemoveProductTraces();
    // Through the registered controller's Exit, or directly without one.
    [[noreturn]] void EndProcess(int exitCode);

    bool silent_ = false;
    bool removeAll_ = false;
    bool keptSomething_ = false;
    // The run removed the product's traces: nothing of it is left.
    bool tracesRemoved_ = false;
    bool hasSharedComponents_ = false;
    bool international_ = false;
    int sharedDecision_ = 1;
    std::wstring executablePath_;
    std::wstring productKey_;
    std::wstring recordPath_;
    std::wstring sharedRecordPath_;
    std::wstring resourceArchive_ = L"OvInstallRes.zip";
    std::wstring displayName_;
    std::vector<std::wstring> pictures_;
    OvUninstallLog* productRecord_ = nullptr;
    OvUninstallLog* sharedRecord_ = nullptr;
    OvUninstallNodeTree tree_;
    std::vector<std::wstring> componentKeys_;
    // Whether the product's record installed "Install.pic" and the skin archive
    // beside the program as private files, read by Load.
    bool installPicRecorded_ = false;
    bool archiveRecorded_ = false;
};
