#pragma once
#include "COptionUI.h"

// A check box: an option whose selected state is its check.
class CCheckBoxUI : public COptionUI {
public:
    const wchar_t* GetClass() const override;
    void SetCheck(bool check, bool triggerEvent = true) { Selected(check, triggerEvent); }
    bool GetCheck() const { return IsSelected(); }
};
