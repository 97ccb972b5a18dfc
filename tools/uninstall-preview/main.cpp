// Entry point of uninstall-preview.exe: a developer's look at what the uninstaller
// finds for a product. Run it under the product's key name (see PreviewOptions).
#include "PreviewOptions.h"
#include "PreviewOutput.h"
#include "UninstallPreviewer.h"

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    PreviewOptions options;
    if (!options.Parse(std::vector<std::wstring>(argv + 1, argv + argc))) {
        fwprintf(stderr, L"%ls\n%ls", options.Error().c_str(), PreviewOptions::Usage().c_str());
        return 1;
    }
    if (options.WantsHelp()) {
        PreviewOutput(L"").Line(PreviewOptions::Usage());
        return 0;
    }
    return UninstallPreviewer(options).Run();
}
