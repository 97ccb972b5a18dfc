#pragma once
// Single-instance guard: named mutexes in the global kernel-object namespace, open
// to every logged-on user. One guard per process; the mutex it holds last is
// released and closed when the guard goes at process exit.
#include <windows.h>

#include <memory>
#include <string>

class OvUniqueAppInstance {
 public:
  // Held by any process, this name stops every uninstaller from starting.
  static const wchar_t* const kFixedName;

  static std::shared_ptr<OvUniqueAppInstance> Instance();

  OvUniqueAppInstance() = default;
  ~OvUniqueAppInstance();
  OvUniqueAppInstance(const OvUniqueAppInstance&) = delete;
  OvUniqueAppInstance& operator=(const OvUniqueAppInstance&) = delete;

  // True when this process created "Global\<name>" and owns it.
  bool TryAcquire(const std::wstring& name);
  // Releases and closes the mutex of the last TryAcquire.
  void Release();
  // The start-up check: the fixed name (released again at once), then the product
  // key, which stays held. False when either is taken.
  bool AcquireForProduct(const std::wstring& productKey);

 private:
  HANDLE mutex_ = nullptr;
};
