#pragma once
// The completion window: the product is gone; a button opens the maker's web site.
// Destroying the object posts the quit message, which ends the program's message
// loop. In silent mode it closes itself as soon as it is initialised.
#include <string>

#include "WindowImplBase.h"

class IUninstallModel;

class OvUninstallComplete : public WindowImplBase {
public:
    // The maker's home page, opened by ButtonAccess and the Enter key.
    static const wchar_t kMakerWebAddress[];

    explicit OvUninstallComplete(IUninstallModel& model);
    ~OvUninstallComplete() override;

    const wchar_t* GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void InitWindow() override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

protected:
    std::wstring GetSkinFolder() override;
    std::wstring GetSkinFile() override;
    UILIB_RESOURCETYPE GetResourceType() const override;
    std::wstring GetZIPFileName() const override;

private:
    static void OpenWebSite();

    IUninstallModel& model_;
};
