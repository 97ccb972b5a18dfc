#pragma once
#include "CLabelUI.h"

// A label that can be pressed: normal, hot (mouse over), pushed and disabled images;
// a press released over the button sends "click".
class CButtonUI : public CLabelUI {
public:
    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    void DoEvent(TEventUI& event) override;

    // What a click does: sends "click". Options toggle after that.
    virtual bool Activate();
    // Space presses the button, as a click does.
    bool DoKey(UINT key) override;
    RECT GetFocusRect(HDC hdc) const override;
    // A push button, pressed by its default action.
    int GetAccessibleRole() const override;
    DWORD GetAccessibleState() const override;
    std::wstring GetAccessibleAction() const override;
    bool DoAccessibleAction() override;

    const std::wstring& GetNormalImage() const { return normalImage_; }
    void SetNormalImage(const std::wstring& image);
    const std::wstring& GetHotImage() const { return hotImage_; }
    void SetHotImage(const std::wstring& image);
    const std::wstring& GetPushedImage() const { return pushedImage_; }
    void SetPushedImage(const std::wstring& image);
    const std::wstring& GetDisabledImage() const { return disabledImage_; }
    void SetDisabledImage(const std::wstring& image);
    DWORD GetHotTextColor() const { return hotTextColor_; }
    void SetHotTextColor(DWORD argb);

    bool IsHot() const { return hot_; }
    bool IsPushed() const { return pushed_; }

protected:
    bool IsTabStopByDefault() const override { return true; }
    void PaintStatusImage(HDC hdc) override;
    void PaintText(HDC hdc) override;

    std::wstring normalImage_;
    std::wstring hotImage_;
    std::wstring pushedImage_;
    std::wstring disabledImage_;
    DWORD hotTextColor_ = 0;
    bool hot_ = false;
    bool pushed_ = false;
    bool captured_ = false;
};
