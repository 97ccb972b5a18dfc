// Test helper: the main window in silent mode over a model whose confirmation
// refuses the start, as no sample product can make the real model do (its silent
// refusals end the process themselves). Expected to end with 9; 3 if the window
// came back instead.
//   mainfrm_probe.exe <folder of the resource archives>
#include <windows.h>

#include <string>
#include <vector>

#include "CPaintManagerUI.h"
#include "IUninstallModel.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallMainFrm.h"

namespace {

class RefusingModel : public IUninstallModel {
public:
    void RunUninstall() override {}
    void Load() override {}
    std::wstring GetDisplayName() override { return L"Refusing product"; }
    int GetNodeCount() const override { return 0; }
    IUninstallNode* GetNode(int) const override { return nullptr; }
    void SetUIController(IUIController*) override {}
    void FinishAndRemoveSelf() override {}
    bool ConfirmUninstall() override { return false; }
    std::wstring GetResourceArchiveName() const override { return L"OvInstallResEn.zip"; }
    std::vector<std::wstring> GetPictures() const override { return {}; }
    void SetRemoveAll(bool) override {}
    std::wstring GetProgramLeftForRestart() const override { return std::wstring(); }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 64;
    OvUninstallCmdParse::Instance()->Parse(L"/silent");
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(argv[1]);
    RefusingModel model;
    OvUninstallMainFrm frame(model);
    frame.Create(nullptr, L"Refusing product", WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_STATICEDGE);
    return 3;
}
