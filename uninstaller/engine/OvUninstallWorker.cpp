#include "OvUninstallWorker.h"

#include "IUIController.h"
#include "OvUIControllerHolder.h"
#include "OvWorkerThread.h"

#include <windows.h>

void OvUninstallWorker::Run()
{
    IUIController* controller = OvUIControllerHolder::Instance().GetController();
    OvWorkerThread* thread = controller ? OvWorkerThread::Instance() : nullptr;
    if (!thread) {
        Work();
        return;
    }
    thread->Start([this] { Work(); },
                  [] {
                      // Wakes the loop; the worker object is not touched any more.
                      if (IUIController* current = OvUIControllerHolder::Instance().GetController())
                          current->QuitMessageLoop();
                  });
    controller->SetWaitHandle(thread->Done());
    controller->RunMessageLoop();
    // The loop may also have ended on a quit message while the work goes on; this
    // object must outlive the work, so wait for its end before returning.
    WaitForSingleObject(thread->Done(), INFINITE);
}
