// Entry of tests that read back the diagnostic log or files moved aside: the
// process's temporary folder becomes a scratch folder of its own before anything
// asks for it. Add this file to a test's SOURCES through ${OV_PRIVATE_TEMP_MAIN}.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "TestFiles.h"

namespace {

// A crash must fail the run: under Wine the debugger it starts can leave exit code 0.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info)
{
    fprintf(stderr, "unhandled exception 0x%08lx\n", info->ExceptionRecord->ExceptionCode);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv)
{
    SetUnhandledExceptionFilter(EndOnCrash);
    ::testing::InitGoogleTest(&argc, argv);
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring scratch = std::wstring(temp) + UniqueName(L"ovtemp") + L"\\";
    CreateDirectoryW(scratch.c_str(), nullptr);
    SetEnvironmentVariableW(L"TMP", scratch.c_str());
    SetEnvironmentVariableW(L"TEMP", scratch.c_str());
    return RUN_ALL_TESTS();
}
