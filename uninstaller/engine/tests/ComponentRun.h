#pragma once

#include "ScratchFolder.h"
#include "ScriptedController.h"

#include <string>
#include <vector>

// Runs the engine on one component recorded in a fresh INI record in a scratch
// folder, with a scripted controller registered, and collects what it left: the
// diagnostic log lines written meanwhile (without their time stamps), the
// component-key list, the boxes shown and the progress steps counted.
class ComponentRun {
public:
    struct Options {
        bool silent = false;
        bool x64 = false;
        std::vector<ScriptedBox> script;
        std::wstring productKey;
    };
    struct Result {
        std::vector<std::wstring> log;
        std::vector<std::wstring> componentKeys;
        std::vector<ScriptedBox> boxes;
        int steps = 0;
        bool recordFileLeft = false;
    };

    ComponentRun();
    // The scratch folder, with a trailing backslash.
    const std::wstring& Folder() const { return folder_.Path(); }
    Result Run(const std::vector<std::wstring>& entries, const Options& options);
    Result Run(const std::vector<std::wstring>& entries) { return Run(entries, Options()); }

    // The log lines of the process's diagnostic log, without their time stamps.
    static std::vector<std::wstring> LogLines();

private:
    ScratchFolder folder_;
    int runs_ = 0;
};
