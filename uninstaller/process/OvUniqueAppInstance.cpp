#include "OvUniqueAppInstance.h"

#include <cstdlib>
#include <utility>

#include "ExitCodes.h"

const wchar_t* const OvUniqueAppInstance::kFixedName = L"{7F8C83BE-79C4-802C-E49D-025CC312AE5B}";

std::shared_ptr<OvUniqueAppInstance> OvUniqueAppInstance::Instance()
{
    static std::shared_ptr<OvUniqueAppInstance> instance = std::make_shared<OvUniqueAppInstance>();
    return instance;
}

OvUniqueAppInstance::~OvUniqueAppInstance()
{
    while (!held_.empty())
        Release();
}

bool OvUniqueAppInstance::TryAcquire(const std::wstring& name)
{
    try {
        const std::wstring objectName = L"Global\\" + name;
        // No access list at all: processes of every user can open and detect it.
        SECURITY_DESCRIPTOR descriptor;
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
        KernelHandle mutex(CreateMutexW(&attributes, TRUE, objectName.c_str()));
        if (!mutex)
            return false;
        // A handle to someone else's mutex, not owned: keeping it would only hold
        // their object open.
        if (GetLastError() == ERROR_ALREADY_EXISTS)
            return false;
        held_.push_back(std::move(mutex));
        return true;
    } catch (...) {
        return false;
    }
}

void OvUniqueAppInstance::Release()
{
    if (held_.empty())
        return;
    ReleaseMutex(held_.back().Get());
    held_.pop_back();
}

bool OvUniqueAppInstance::AcquireForProduct(const std::wstring& productKey)
{
    if (!TryAcquire(kFixedName))
        return false;
    Release();
    return TryAcquire(productKey);
}

void OvUniqueAppInstance::AcquireForProductOrExit(const std::wstring& productKey)
{
    if (!AcquireForProduct(productKey))
        std::exit(exitcode::kAnotherInstance);
}
