#pragma once

#include "ScriptedController.h"

// The scripted controller of a helper program that runs the uninstaller as its
// process does: Exit ends the process with the code, as the real controller's does.
class EndingController : public ScriptedController {
public:
    explicit EndingController(std::vector<ScriptedBox> script) : ScriptedController(std::move(script)) {}
    void Exit(int exitCode) override;
};
