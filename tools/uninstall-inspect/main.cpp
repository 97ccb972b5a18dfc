// Entry point of uninstall-inspect.exe: a developer's look at what the uninstaller
// finds for a product. Run it under the product's key name (see InspectOptions).
#include "InspectOptions.h"
#include "InspectOutput.h"
#include "UninstallInspector.h"

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    InspectOptions options;
    if (!options.Parse(std::vector<std::wstring>(argv + 1, argv + argc))) {
        fwprintf(stderr, L"%ls\n%ls", options.Error().c_str(), InspectOptions::Usage().c_str());
        return 1;
    }
    if (options.WantsHelp()) {
        InspectOutput(L"").Line(InspectOptions::Usage());
        return 0;
    }
    return UninstallInspector(options).Run();
}
