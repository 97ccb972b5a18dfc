// Entry point of Uninstall.exe; everything it does lives in the libraries.
#include <windows.h>

#include "OvAdministratorCheck.h"
#include "OvUninstallApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    return OvUninstallApp::Run(instance, commandLine, OvAdministratorCheck());
}
