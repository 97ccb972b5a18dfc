#pragma once

#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "ScriptedController.h"

#include <optional>
#include <string>
#include <vector>

// Runs the engine on one component recorded in a fresh INI record in a scratch
// folder, as a product's component: the product has an Uninstall key of its own
// whose "SharedComponent" value lists the component between two others and whose
// "LinkFile" value names a fresh shortcut in the scratch folder. With a scripted
// controller registered, it collects what the run left: the diagnostic log lines
// written meanwhile (without their time stamps), the component-key list, the boxes
// shown, the progress steps counted, and what became of the record, the shortcut
// and the shared-component list.
class ComponentRun {
public:
    struct Options {
        bool silent = false;
        bool x64 = false;
        std::vector<ScriptedBox> script;
        // Another product key than the run's own product (which has the values above).
        std::optional<std::wstring> productKey;
        // Another "LinkFile" value for the run's own product.
        std::optional<std::wstring> linkFile;
    };
    struct Result {
        std::vector<std::wstring> log;
        std::vector<std::wstring> componentKeys;
        std::vector<ScriptedBox> boxes;
        int steps = 0;
        bool recordFileLeft = false;
        bool linkLeft = false;
        // The product's "SharedComponent" value afterwards (empty when it has none).
        std::wstring sharedComponents;
    };
    // What the product's "SharedComponent" value holds before each run.
    static const wchar_t kSharedComponents[];

    ComponentRun();
    // The scratch folder, with a trailing backslash.
    const std::wstring& Folder() const { return folder_.Path(); }
    // The run's own product key and the shortcut its "LinkFile" names.
    const std::wstring& ProductKey() const { return productKey_; }
    std::wstring LinkPath() const { return Folder() + L"Product link\\Product.lnk"; }
    Result Run(const std::vector<std::wstring>& entries, const Options& options);
    // The product's shortcut made afresh, its two values set as before a run.
    void ResetProduct(const Options& options);
    void ResetProduct();
    Result Run(const std::vector<std::wstring>& entries) { return Run(entries, Options()); }

    // The log lines of the process's diagnostic log, without their time stamps.
    static std::vector<std::wstring> LogLines();

private:
    ScratchFolder folder_;
    std::wstring productKey_;
    ScratchKey product_;
    int runs_ = 0;
};
