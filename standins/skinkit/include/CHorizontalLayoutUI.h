#pragma once
#include "CContainerUI.h"

// Children from left to right: fixed widths as given, the rest shared by those
// without a width; each as tall as the layout unless it has a height (then centred).
class CHorizontalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override;

protected:
    int LayoutChildren(RECT rc) override;
};
