#include "GdiplusSession.h"

#include <windows.h>

#include <objidl.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <gdiplus.h>

namespace {
ULONG_PTR g_token = 0;
bool g_started = false;
} // namespace

bool GdiplusSession::Start()
{
    if (g_started)
        return true;
    Gdiplus::GdiplusStartupInput input;
    g_started = Gdiplus::GdiplusStartup(&g_token, &input, nullptr) == Gdiplus::Ok;
    return g_started;
}

void GdiplusSession::Stop()
{
    if (!g_started)
        return;
    Gdiplus::GdiplusShutdown(g_token);
    g_started = false;
}
