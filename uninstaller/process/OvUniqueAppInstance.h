#pragma once
// Single-instance guard: named mutexes in the global kernel-object namespace, open
// to every logged-on user. One guard per process. Every mutex a TryAcquire took
// stays held until it is released; whatever is still held is released and closed
// when the guard goes at process exit.
#include "ScopedHandle.h"

#include <memory>
#include <string>
#include <vector>

class OvUniqueAppInstance {
public:
    // Held by any process, this name stops every uninstaller from starting.
    static const wchar_t* const kFixedName;

    static std::shared_ptr<OvUniqueAppInstance> Instance();

    OvUniqueAppInstance() = default;
    ~OvUniqueAppInstance();
    OvUniqueAppInstance(const OvUniqueAppInstance&) = delete;
    OvUniqueAppInstance& operator=(const OvUniqueAppInstance&) = delete;

    // True when this process created "Global\<name>" and owns it. A refusal leaves
    // the mutexes held before untouched.
    bool TryAcquire(const std::wstring& name);
    // Releases and closes the mutex of the last successful TryAcquire still held.
    void Release();
    // The start-up check: the fixed name (released again at once), then the product
    // key, which stays held. False when either is taken.
    bool AcquireForProduct(const std::wstring& productKey);
    // The start-up check that ends the process with the another-instance code when
    // it fails; the one place that decides that code.
    void AcquireForProductOrExit(const std::wstring& productKey);

private:
    std::vector<KernelHandle> held_;
};
