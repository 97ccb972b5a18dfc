#pragma once
#include <windows.h>

#include <string>

// The tooltip of one window: a tracking tooltip of the common controls shown at a
// given screen point, made on first use and destroyed with the window.
class SkinToolTip {
public:
    SkinToolTip() = default;
    ~SkinToolTip();
    SkinToolTip(const SkinToolTip&) = delete;
    SkinToolTip& operator=(const SkinToolTip&) = delete;

    // An empty text hides the tooltip.
    void Show(HWND owner, const std::wstring& text, POINT screenPoint, int maxWidth);
    void Hide();
    void Destroy();
    HWND GetWindow() const { return window_; }
    const std::wstring& GetText() const { return text_; }

private:
    HWND window_ = nullptr;
    HWND owner_ = nullptr;
    // The tooltip keeps a pointer to it.
    std::wstring text_;
};
