// Test helper: a second process that runs the start-up check of the single-instance
// guard for a product key. Exit code 14 when refused, 0 when it got the lock.
//   instance_probe.exe <productKey> [<milliseconds to hold the lock>]
#include <windows.h>

#include <cstdlib>

#include "ExitCodes.h"
#include "OvUniqueAppInstance.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    OvUniqueAppInstance guard;
    if (!guard.AcquireForProduct(argv[1]))
        return exitcode::kAnotherInstance;
    if (argc > 2)
        Sleep(static_cast<DWORD>(_wtoi(argv[2])));
    return 0;
}
