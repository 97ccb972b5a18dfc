// A DLL with nothing in it, for tests that need a library loaded by another process.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
