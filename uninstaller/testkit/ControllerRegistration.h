#pragma once

#include "IUIController.h"
#include "OvUIControllerHolder.h"

// Registers a controller with the process-wide holder for one scope, as the main
// window does, and takes it away again afterwards.
class ControllerRegistration {
public:
    explicit ControllerRegistration(IUIController& controller)
    {
        OvUIControllerHolder::Instance().SetController(&controller);
    }
    ~ControllerRegistration() { OvUIControllerHolder::Instance().SetController(nullptr); }
    ControllerRegistration(const ControllerRegistration&) = delete;
    ControllerRegistration& operator=(const ControllerRegistration&) = delete;
};
