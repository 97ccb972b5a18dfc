// Entry of every record test: the process's temporary folder becomes a scratch
// folder of its own before anything asks for it, so the diagnostic log the
// records write to is this process's alone and can be read back.
#include <gtest/gtest.h>
#include <windows.h>

#include "OvInstallLog.h"
#include "TestFiles.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::wstring scratch = testfiles::MakeScratchFolder(L"records");
  SetEnvironmentVariableW(L"TMP", scratch.c_str());
  SetEnvironmentVariableW(L"TEMP", scratch.c_str());
  OvInstallLog::Instance()->Open();
  const int result = RUN_ALL_TESTS();
  return result;
}
