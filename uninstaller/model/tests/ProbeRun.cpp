/*
 * Copies the probe program into a folder under the product key's name and starts it there,
 * directly or through killswitch::RunProgram, handing it a mode and then the output file's path.
 */
#include "ProbeRun.h"

#include "KillSwitch.h"
#include "TestFiles.h"

#include <windows.h>

#include <stdexcept>

ProbeRun::ProbeRun(const std::wstring& productKey, const std::wstring& folder)
    : executable_(folder + productKey + L".exe"), output_(folder + productKey + L".out")
{
    if (!CopyFileW((TestProgramFolder() + L"ModelProbe.exe").c_str(), executable_.c_str(), FALSE))
        throw std::runtime_error("cannot copy the model probe");
}

int ProbeRun::Run(const std::wstring& mode, const std::wstring& extraArguments)
{
    // Without this, Output() could return text left by an earlier run.
    DeleteFileW(output_.c_str());
    return RunProgram(executable_, mode + L" \"" + output_ + L"\" " + extraArguments);
}

std::wstring ProbeRun::Output() const
{
    return ReadUtf8File(output_);
}

int ProbeRun::Uninstall(unsigned killAt, const std::wstring& tracePath)
{
    return killswitch::RunProgram(executable_, L"uninstall \"" + output_ + L"\" /silent", killAt, tracePath);
}
