#include "OvUninstallWorker.h"

#include "IUIController.h"
#include "OvInstallLog.h"
#include "OvUIControllerHolder.h"

#include <windows.h>
#include <process.h>

void OvUninstallWorker::Run()
{
    IUIController* controller = OvUIControllerHolder::Instance().GetController();
    if (!controller) {
        Work();
        return;
    }
    // A Win32 thread: its handle is what the loop waits on (a posix thread's
    // native handle is no Windows handle).
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &OvUninstallWorker::ThreadMain, this, 0,
                                                            nullptr));
    if (!thread) {
        OvInstallLog::Instance()->Error(L"Worker thread failure");
        Work();
        return;
    }
    controller->SetWaitHandle(thread);
    controller->RunMessageLoop();
    // The loop may also have ended on a quit message while the work goes on; this
    // object must outlive the work, so wait for the thread's end before returning.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

unsigned __stdcall OvUninstallWorker::ThreadMain(void* worker)
{
    static_cast<OvUninstallWorker*>(worker)->Work();
    // The last act; the worker object is not touched any more.
    if (IUIController* controller = OvUIControllerHolder::Instance().GetController())
        controller->QuitMessageLoop();
    return 0;
}
