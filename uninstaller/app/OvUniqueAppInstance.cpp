/*
 * Guards against a second instance with named mutexes: a fixed name is tried and freed, then the
 * product key's mutex is taken and kept until Release, which the destructor also calls.
 */
#include "OvUniqueAppInstance.h"

const wchar_t* const OvUniqueAppInstance::kFixedName = L"{7F8C83BE-79C4-802C-E49D-025CC312AE5B}";

std::shared_ptr<OvUniqueAppInstance> OvUniqueAppInstance::Instance() {
  static std::shared_ptr<OvUniqueAppInstance> instance = std::make_shared<OvUniqueAppInstance>();
  return instance;
}

OvUniqueAppInstance::~OvUniqueAppInstance() { Release(); }

bool OvUniqueAppInstance::TryAcquire(const std::wstring& name) {
  try {
    const std::wstring objectName = L"Global\\" + name;
    // No access list at all: processes of every user can open and detect it.
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    mutex_ = CreateMutexW(&attributes, TRUE, objectName.c_str());
    // An existing name still yields a valid handle, so only the last error, read at once, tells
    // creating from opening.
    if (!mutex_ || GetLastError() == ERROR_ALREADY_EXISTS) return false;
    return true;
  } catch (...) {
    return false;
  }
}

void OvUniqueAppInstance::Release() {
  if (!mutex_) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
  mutex_ = nullptr;
}

bool OvUniqueAppInstance::AcquireForProduct(const std::wstring& productKey) {
  if (!TryAcquire(kFixedName)) return false;
  // mutex_ has room for one handle, which the next TryAcquire overwrites.
  Release();
  return TryAcquire(productKey);
}
