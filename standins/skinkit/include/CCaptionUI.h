#pragma once
#include "CLabelUI.h"

// A window's title: a label that belongs to the caption, so that the window is
// dragged by it (the hit-test gives HTCAPTION over it, as over any control that is
// not of the window's client classes). The first Caption of a window created
// without a title gives the window its title.
class CCaptionUI : public CLabelUI {
public:
    const wchar_t* GetClass() const override;
};
