#pragma once
// Start-up and shut-down of the uninstaller process, in the order the program
// relies on: COM, the command line, the toolkit, the administrator check, then the
// model, the main window and its message loop, and the clean-up after it (which
// may start the self-removal and end the process there).
#include <windows.h>

class OvAdministratorCheck;

class OvUninstallApp {
public:
    // Returns the exit code of a normal end (0); other ends leave the process from
    // inside. `administrator` decides whether the process may uninstall.
    static int Run(HINSTANCE instance, const wchar_t* commandLine, const OvAdministratorCheck& administrator);
};
