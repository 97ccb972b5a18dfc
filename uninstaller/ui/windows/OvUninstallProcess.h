#pragma once
// The progress window, where the uninstall runs: once the toolkit reports it
// initialised it hands itself to the controller and the progress object and calls
// the model's run. Updates posted by the progress object (WM_USER+1, lParam 0) move
// the bar and the percentage; the finished message (lParam 1) opens the completion
// window. A slide show of the product's pictures changes every 3 seconds.
// Closing or destroying it ends the process with 0.
#include <string>

#include "OvSkinWindow.h"

class CLabelUI;
class CControlUI;
class CProgressUI;
class IUninstallModel;

class OvUninstallProcess : public OvSkinWindow {
public:
    static const UINT_PTR kSlideTimer = 1;
    static const UINT kSlideMilliseconds = 3000;

    explicit OvUninstallProcess(IUninstallModel& model);
    ~OvUninstallProcess() override;

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void InitWindow() override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

    // done * 100 / total, rounded down, never above 100; 0 while nothing is counted.
    static unsigned Percent(int done, int total);
    // String 50 with the percentage, and the percent sign after it unless the string
    // places it ("%%").
    static std::wstring PercentText(unsigned percent);

private:
    void StartRun();
    void OnProgress(bool finished);
    void ShowUpdate();
    void ShowCompletion();
    void ShowNextPicture();
    void SetPercentLabel(unsigned percent);

    IUninstallModel& model_;
    CLabelUI* statusLabel_ = nullptr;
    CLabelUI* percentLabel_ = nullptr;
    CProgressUI* progress_ = nullptr;
    CControlUI* pictureArea_ = nullptr;
    size_t pictureIndex_ = 0;
    // An update that arrives while an earlier one (or the finished handling) still
    // runs is dropped.
    bool handling_ = false;
};
