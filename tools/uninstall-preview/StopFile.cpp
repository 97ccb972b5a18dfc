/*
 * Polls for the file every 50 ms, looking before it checks the time, so an existing file succeeds
 * even with a zero timeout.
 */
#include "StopFile.h"

#include <windows.h>

bool WaitForStopFile(const std::wstring& path, unsigned long timeoutMs)
{
    const ULONGLONG start = GetTickCount64();
    while (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount64() - start >= timeoutMs)
            return false;
        Sleep(50);
    }
    return true;
}
