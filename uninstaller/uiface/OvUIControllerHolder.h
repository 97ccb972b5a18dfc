#pragma once

#include "IUIController.h"

// Process-wide place where the main window leaves the UI controller, so that the
// model and the engine can reach it without knowing the windows. Holds a plain
// pointer: the controller outlives every caller.
class OvUIControllerHolder {
public:
    static OvUIControllerHolder& Instance()
    {
        static OvUIControllerHolder holder;
        return holder;
    }

    void SetController(IUIController* controller) { controller_ = controller; }
    IUIController* GetController() const { return controller_; }

private:
    OvUIControllerHolder() = default;
    OvUIControllerHolder(const OvUIControllerHolder&) = delete;
    OvUIControllerHolder& operator=(const OvUIControllerHolder&) = delete;

    IUIController* controller_ = nullptr;
};
