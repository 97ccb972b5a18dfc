#pragma once
#include "CControlUI.h"

// A text in the control's rectangle: one line (ended with "..." when too long) or,
// with wordbreak, wrapped over several lines (a word longer than a line broken too).
class CLabelUI : public CControlUI {
public:
    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

    // DT_LEFT / DT_CENTER / DT_RIGHT combined with DT_TOP / DT_VCENTER / DT_BOTTOM.
    UINT GetTextStyle() const { return textStyle_; }
    void SetTextStyle(UINT style);
    RECT GetTextPadding() const { return Scaled(textPadding_); }
    void SetTextPadding(RECT padding);
    bool IsWordBreak() const { return wordBreak_; }
    void SetWordBreak(bool wordBreak);
    DWORD GetDisabledTextColor() const { return disabledTextColor_; }
    void SetDisabledTextColor(DWORD argb);

    // The size the text takes, wrapped to width pixels when the label breaks words
    // (else on one line), in the label's font; the text padding not included.
    SIZE MeasureText(int width) const;
    // True when the whole text fits the label (no "..." and no line cut off).
    bool ShowsWholeText() const;

    // Static text, when there is a text.
    int GetAccessibleRole() const override;
    DWORD GetAccessibleState() const override;

protected:
    void PaintText(HDC hdc) override;
    void DrawLabelText(HDC hdc, DWORD color);

    UINT textStyle_ = DT_LEFT | DT_VCENTER;
    RECT textPadding_ = {0, 0, 0, 0};
    bool wordBreak_ = false;
    DWORD disabledTextColor_ = 0xFF808080;
};
