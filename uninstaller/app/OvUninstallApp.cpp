#include "OvUninstallApp.h"

#include <objbase.h>

int OvUninstallApp::Run(HINSTANCE, const wchar_t*) {
  if (FAILED(CoInitialize(nullptr))) return 0;
  CoUninitialize();
  return 0;
}
