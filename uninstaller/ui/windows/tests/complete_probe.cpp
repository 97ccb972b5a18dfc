// Test helper: the completion window in silent mode over a model that names the
// program as left to the next restart (or nothing), as only a volume without short
// names can make the real model do. Ends with 3 once the window is gone.
//   complete_probe.exe <folder of the resource archives> [<program left for the restart>]
#include <windows.h>

#include <string>
#include <vector>

#include "CPaintManagerUI.h"
#include "IUninstallModel.h"
#include "OvInstallLog.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallComplete.h"

namespace {

class FinishedModel : public IUninstallModel {
public:
    explicit FinishedModel(std::wstring program) : program_(std::move(program)) {}
    void RunUninstall() override {}
    void Load() override {}
    std::wstring GetDisplayName() override { return L"Finished product"; }
    int GetNodeCount() const override { return 0; }
    IUninstallNode* GetNode(int) const override { return nullptr; }
    void SetUIController(IUIController*) override {}
    void FinishAndRemoveSelf() override {}
    bool ConfirmUninstall() override { return true; }
    std::wstring GetResourceArchiveName() const override { return L"OvInstallResEn.zip"; }
    std::vector<std::wstring> GetPictures() const override { return {}; }
    void SetRemoveAll(bool) override {}
    std::wstring GetProgramLeftForRestart() const override { return program_; }

private:
    std::wstring program_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 64;
    OvInstallLog::Instance()->Open();
    OvUninstallCmdParse::Instance()->Parse(L"/silent");
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(argv[1]);
    FinishedModel model(argc > 2 ? argv[2] : L"");
    {
        OvUninstallComplete complete(model);
        complete.Create(nullptr, model.GetDisplayName().c_str(), WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW);
        complete.ShowModal(false);
    }
    return 3;
}
