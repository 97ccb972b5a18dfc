// Entry of every record test: the process's temporary folder becomes a scratch
// folder of its own before anything asks for it, so the diagnostic log the
// records write to is this process's alone and can be read back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "OvInstallLog.h"
#include "ScratchFiles.h"

namespace {

// A crash (a stack overflow in a parser, say) must fail the run: under Wine the
// debugger it starts can leave the exit code at 0.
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
    const std::wstring scratch = testfiles::MakeScratchFolder(L"records");
    SetEnvironmentVariableW(L"TMP", scratch.c_str());
    SetEnvironmentVariableW(L"TEMP", scratch.c_str());
    OvInstallLog::Instance()->Open();
    return RUN_ALL_TESTS();
}
