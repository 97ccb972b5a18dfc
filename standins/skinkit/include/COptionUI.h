#pragma once
#include "CButtonUI.h"

// A button with a selected state. A click sends "click" first, then toggles (or,
// in a group, selects) and sends "selectchanged". Selected images replace the
// normal and hot ones while selected.
class COptionUI : public CButtonUI {
public:
    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    bool Activate() override;
    // A check box, or a radio button when grouped.
    int GetAccessibleRole() const override;
    DWORD GetAccessibleState() const override;
    std::wstring GetAccessibleAction() const override;

    bool IsSelected() const { return selected_; }
    // Sends "selectchanged" when triggerEvent and the state changes.
    virtual void Selected(bool selected, bool triggerEvent = true);

    // Options of one group in one window exclude each other.
    const std::wstring& GetGroup() const { return group_; }
    void SetGroup(const std::wstring& group) { group_ = group; }
    const std::wstring& GetSelectedImage() const { return selectedImage_; }
    void SetSelectedImage(const std::wstring& image);
    const std::wstring& GetSelectedHotImage() const { return selectedHotImage_; }
    void SetSelectedHotImage(const std::wstring& image);

protected:
    void PaintStatusImage(HDC hdc) override;

    bool selected_ = false;
    std::wstring group_;
    std::wstring selectedImage_;
    std::wstring selectedHotImage_;
};
