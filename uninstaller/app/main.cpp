// Entry point of Uninstall.exe; everything it does lives in the ov_app library.
#include <windows.h>

#include "OvUninstallApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  return OvUninstallApp::Run(instance, commandLine);
}
