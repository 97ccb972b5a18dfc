#pragma once

#include "OvSkinWindow.h"
#include "UIlib.h"

#include <string>
#include <vector>

// The window of every message box: created at once, owned by the given window, from
// the skin "OvInstallMessageBox.xml", titled with the product's name and carrying the
// program's icon like every window of the program. The kinds below only choose the icon and the
// buttons. Modal results: 1 ButtonOk; 2 ButtonCancel, ButtonClose, Esc and the system
// close; 6 Enter. A box destroyed without having been closed (with its owner, say)
// ends the process with 0 through the controller.
class OvUninstallMessageBoxWnd : public OvSkinWindow {
public:
    explicit OvUninstallMessageBoxWnd(HWND owner);
    ~OvUninstallMessageBoxWnd() override;

    void InitWindow() override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    void Notify(TNotifyUI& msg) override;

    // Sets LabelContent to message `messageId` filled with `parameters`, or to message
    // 21 (with an information line in the log) when they do not match; the box then
    // grows to the text (below).
    void SetMessage(int messageId, const std::vector<std::wstring>& parameters);
    // Makes the box as large as its text needs, never smaller than the skin makes it:
    // wider first, up to five eighths of the screen's work area, then taller, up to
    // the work area's height.
    void FitToText();

protected:
    // What the kinds set; a control the skin lacks is skipped.
    void SetIconImage(const std::wstring& image);
    void ShowOkButton(bool show);
    // The single button of a notice: the cancel button dressed as the OK button
    // (pictures, caption and its colours).
    void DressCancelAsOk();

    CButtonUI* buttonClose_ = nullptr;
    CButtonUI* buttonOk_ = nullptr;
    CButtonUI* buttonCancel_ = nullptr;
    CLabelUI* labelContent_ = nullptr;
    CControlUI* labelIcon_ = nullptr;
    bool closing_ = false;
};
