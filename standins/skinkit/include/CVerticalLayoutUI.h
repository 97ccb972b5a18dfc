#pragma once
#include "CContainerUI.h"

// Children from top to bottom: fixed heights as given, the rest shared by those
// without a height; each as wide as the layout unless it has a width.
class CVerticalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override;

protected:
    int LayoutChildren(RECT rc) override;
};
