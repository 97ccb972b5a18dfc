#include "ScopedHandle.h"

bool KernelHandleCloser::Close(HANDLE handle)
{
    return CloseHandle(handle) != FALSE;
}

bool FindHandleCloser::Close(HANDLE handle)
{
    return FindClose(handle) != FALSE;
}

bool RegistryHandleCloser::Close(HKEY handle)
{
    return RegCloseKey(handle) == ERROR_SUCCESS;
}
