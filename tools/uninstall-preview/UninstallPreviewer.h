#pragma once

class PreviewOptions;

// Builds the process's uninstaller model exactly as Uninstall.exe does (product key
// from this program's own file name, registry settings, single-instance guard),
// loads the tree, prints it and runs the confirmation through a console controller.
class UninstallPreviewer {
public:
    explicit UninstallPreviewer(const PreviewOptions& options);

    // The exit code: 0 after a complete report, 1 for an output file that cannot be
    // written or an unknown node key. The model itself may end the process earlier
    // (14: another uninstaller runs; 2 or 0 from the confirmation).
    int Run();

private:
    const PreviewOptions& options_;
};
