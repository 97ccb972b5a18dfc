#pragma once
// The completion window: the product is gone; a button opens the maker's web site.
// Destroying the object posts the quit message, which ends the program's message
// loop. In silent mode it closes itself as soon as it is initialised. When files
// that were in use are left for the next restart, it says how many.
#include <string>

#include "OvSkinWindow.h"

class IUninstallModel;

class OvUninstallComplete : public OvSkinWindow {
public:
    // The maker's home page, opened by ButtonAccess and the Enter key.
    static const wchar_t kMakerWebAddress[];

    explicit OvUninstallComplete(IUninstallModel& model);
    ~OvUninstallComplete() override;

    void InitWindow() override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

private:
    static void OpenWebSite();
    // Files moved aside because they were in use, and the program when its batch
    // cannot name it, go at the next restart: the log lists them, and the window says
    // how many (LabelRestart, string 58).
    void ShowRestartNotice();

    IUninstallModel& model_;
};
