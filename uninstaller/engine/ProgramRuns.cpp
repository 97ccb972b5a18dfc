#include "ProgramRuns.h"

#include "ComponentJob.h"
#include "FileHelpers.h"
#include "OvInstallLog.h"
#include "OvUninstallDoExecuteWorker.h"
#include "PathHelpers.h"
#include "RegistryKey.h"
#include "ScopedHandle.h"

#include <boost/algorithm/string/replace.hpp>

#include <windows.h>
#include <shellapi.h>

namespace {

bool HasFolder(const std::wstring& file)
{
    return file.find_first_of(L"\\/:") != std::wstring::npos;
}

} // namespace

void readOldVersion(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    job.oldVersion.clear();
    for (const RecordEntry& entry : entries) {
        if (!entry.IsFor(EntryStep::ReadOldVersion))
            continue;
        RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
        for (const std::wstring& piece : entry.Fields()) {
            if (piece.empty())
                continue;
            key.Close();
            if (key.OpenForRead(piece) && key.QueryValue(L"Version", nullptr, nullptr)) {
                job.oldVersion = key.ReadString(L"Version");
                return;
            }
        }
        return;
    }
}

void doExecutes(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    ForEachEntry(
        entries, EntryStep::Programs,
        [&](const RecordEntry& entry) {
            // A program may do anything, so it never runs twice: its entry goes
            // first, and a kill between the two leaves it unrun.
            job.ForgetBeforeActing(entry);
            const std::wstring& file = entry.Field(0);
            // A program named with its folder runs from there or not at all; a bare
            // name is found the system's way.
            if (HasFolder(file) && !FileExists(file)) {
                OvInstallLog::Instance()->Warning(L"Program to run at uninstall not found, not started: " + file);
                return;
            }
            std::wstring parameters = entry.Field(1);
            boost::algorithm::ireplace_all(parameters, L"%OLDVERVALUE%", job.oldVersion);
            const int show = entry.Field(3) == L"1" && !job.silent ? SW_SHOW : SW_HIDE;
            if (entry.Field(2) == L"1") {
                OvUninstallDoExecuteWorker worker(file, parameters, show);
                worker.Run();
            } else {
                ShellExecuteW(nullptr, nullptr, file.c_str(), parameters.c_str(), FolderOf(file).c_str(), show);
            }
        },
        L"Uninstall Execute Param Error");
}

unsigned long RunAndWait(const std::wstring& file, const std::wstring& parameters, int showCommand)
{
    std::wstring program = file;
    if (FileExists(file)) {
        wchar_t shortPath[261] = {};
        const DWORD length = GetShortPathNameW(file.c_str(), shortPath, 261);
        if (length > 0 && length < 261)
            program = shortPath;
    }
    // Always quoted: unquoted, "C:\Program Files\Vendor\tool.exe" would start
    // "C:\Program.exe" when there is one (a short form may keep blanks too).
    std::wstring commandLine = L"\"" + program + L"\" " + parameters;

    SECURITY_ATTRIBUTES processAttributes = {sizeof processAttributes, nullptr, TRUE};
    SECURITY_ATTRIBUTES threadAttributes = {sizeof threadAttributes, nullptr, TRUE};
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], &processAttributes, &threadAttributes, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process))
        return 0;
    const KernelHandle processHandle(process.hProcess);
    const KernelHandle threadHandle(process.hThread);
    while (WaitForSingleObject(processHandle.Get(), 50) == WAIT_TIMEOUT) {
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(processHandle.Get(), &exitCode))
        exitCode = 0;
    return exitCode;
}
