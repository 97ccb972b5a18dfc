#pragma once
#include "TNotifyUI.h"

// Receives every notification of the controls of one window (see
// CPaintManagerUI::AddNotifier). Not owned by the paint manager.
class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};
