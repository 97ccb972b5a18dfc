// Helper program for the record tests, run under the kill switch (KillSwitch.h):
//   record_save_probe <record> <section>   opens the record as the uninstaller does,
//                                           removes the section and saves
// Ends with 3 when the save has returned.
#include "KillSwitch.h"
#include "OvUninstallLogFactory.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int wmain()
{
    killswitch::InstallFromEnvironment();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 2;
    const std::wstring path = argv[1];
    const std::wstring section = argv[2];
    LocalFree(argv);
    OvUninstallLog* record = OvUninstallLogFactory::Instance().GetLog(path);
    if (!record)
        return 2;
    record->RemoveSection(section);
    record->Save();
    return 3;
}
