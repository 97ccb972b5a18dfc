#pragma once

// Slow work of the component sequence done on the worker thread (OvWorkerThread)
// while the user-interface thread turns the UI controller's nested message loop,
// so the windows stay alive. Workers are local objects of the step that needs them and
// are never deleted through this class, hence no virtual destructor. Only one
// worker runs at a time.
class OvUninstallWorker {
public:
    // Hands the work to the worker thread, runs the controller's loop until the
    // work has finished, and returns. Without a controller the work is done on the
    // calling thread; when no thread can be started, too, after an error line.
    virtual void Run();

protected:
    OvUninstallWorker() = default;
    ~OvUninstallWorker() = default;
    OvUninstallWorker(const OvUninstallWorker&) = delete;
    OvUninstallWorker& operator=(const OvUninstallWorker&) = delete;

    // The work itself, on the worker thread; it touches only its own copies, the
    // file system and registry, the progress object and the diagnostic log.
    virtual void Work() = 0;
};
