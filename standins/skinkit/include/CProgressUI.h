#pragma once
#include "CLabelUI.h"

// A bar filled from the left (or the bottom when vertical) in proportion to
// value within [min, max]; foreimage or forecolor paints the filled part.
class CProgressUI : public CLabelUI {
public:
    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;

    int GetMinValue() const { return min_; }
    void SetMinValue(int value);
    int GetMaxValue() const { return max_; }
    void SetMaxValue(int value);
    int GetValue() const { return value_; }
    // Kept within [min, max].
    void SetValue(int value);
    bool IsHorizontal() const { return horizontal_; }
    void SetHorizontal(bool horizontal);
    void SetForeImage(const std::wstring& image);
    void SetForeColor(DWORD argb);

    // A progress bar whose value is the share done, "40%".
    int GetAccessibleRole() const override;
    std::wstring GetAccessibleValue() const override;

protected:
    void PaintStatusImage(HDC hdc) override;

    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    bool horizontal_ = true;
    std::wstring foreImage_;
    DWORD foreColor_ = 0xFF3C8CDC;
};
