#include "OvUninstallApp.h"

#include <objbase.h>

#include "OvInstallLog.h"
#include "OvUniqueAppInstance.h"
#include "OvUninstallCmdParse.h"
#include "PathHelpers.h"

int OvUninstallApp::Run(HINSTANCE, const wchar_t* commandLine) {
  if (FAILED(CoInitialize(nullptr))) return 0;
  std::shared_ptr<IUninstallCmdParse> command = OvUninstallCmdParse::Instance();
  command->Parse(commandLine ? commandLine : L"");

  // Until the uninstall run exists the log is opened here, so that a start can be
  // followed in the log.
  std::shared_ptr<OvInstallLog> log = OvInstallLog::Instance();
  log->SetEnabled(true);
  log->Open();
  log->Info(L"Uninstall start:" + ExecutablePath());
  log->Info(std::wstring(L"Silent:") + (command->IsSilent() ? L"1" : L"0"));

  // The executable's base name is the product key.
  const std::wstring productKey = FileTitleOf(ExecutablePath());
  OvUniqueAppInstance::Instance()->AcquireForProductOrExit(productKey);
  log->Info(L"Single instance:" + productKey);
  CoUninitialize();
  return 0;
}
