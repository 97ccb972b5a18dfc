/*
 * Ends the whole process through ExitProcess, so Exit never returns to its caller.
 */
#include "EndingController.h"

#include <windows.h>

void EndingController::Exit(int exitCode)
{
    ExitProcess(static_cast<UINT>(exitCode));
}
