#pragma once
// Start-up and shut-down of the uninstaller process. Returns the process exit code.
#include <windows.h>

class OvUninstallApp {
 public:
  static int Run(HINSTANCE instance, const wchar_t* commandLine);
};
