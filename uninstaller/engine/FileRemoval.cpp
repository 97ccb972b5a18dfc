#include "FileRemoval.h"

#include "ComponentJob.h"
#include "FileHelpers.h"
#include "IUIController.h"
#include "OvUninstallLog.h"
#include "OvUIControllerHolder.h"
#include "OvUninstallDeleteFileWorker.h"
#include "OvUninstallDeletePathWorker.h"
#include "OvUninstallProgress.h"
#include "PathHelpers.h"
#include "SharedDllList.h"
#include "SharedDlls.h"

#include <windows.h>
#include <shellapi.h>

namespace {

const int kMsgRemoveSharedFile = 22;
const int kResultOk = 1;

const int kFlagShared = 1;
const int kFlagDelete = 2;
const int kFlagAskWithoutCount = 8;

bool IsWindowsVista()
{
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)) && version.dwMajorVersion >= 6;
}

// A count lowered once must not be lowered again when the component runs a second
// time after a kill before its end (its record section is saved only then): the
// entry is changed in place to keep the file, and saved, before the count goes
// down. A kill between the two leaves the count one too high, which at worst
// leaves the file behind one day, instead of deleting a file that another product
// still needs. The entry stays in its section, so a section that held nothing but
// shared files is still found, and removed, by the next run.
void KeepFileInLaterRuns(ComponentJob& job, const std::wstring& path)
{
    OvUninstallLog* record = job.record;
    if (!record || job.realIdent.empty())
        return;
    if (record->SetEntryKind(job.realIdent, path, L"FileCopy0"))
        record->Save();
}

bool UserAgreesToRemove(const std::wstring& path)
{
    IUIController* controller = OvUIControllerHolder::Instance().GetController();
    // Nobody to ask: a shared file is kept rather than removed unasked.
    return controller && controller->ShowConfirm(kMsgRemoveSharedFile, {path}) == kResultOk;
}

} // namespace

void doDeleteLinkFiles(const std::vector<RecordEntry>& entries)
{
    ForEachEntry(entries, EntryStep::Shortcuts, [](const RecordEntry& entry) {
        const std::wstring& link = entry.Data();
        if (IsWindowsVista())
            ShellExecuteW(nullptr, L"TaskbarUnPin", link.c_str(), nullptr, nullptr, SW_SHOW);
        RemoveSharedDllEntry(link);
        DeleteFileAndPrune(link);
    });
}

void doDeleteFiles(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    std::vector<std::wstring> deleteList;
    SharedDllList sharedDlls;
    ForEachEntry(entries, EntryStep::Files, [&](const RecordEntry& entry) {
        const std::wstring& path = entry.Data();
        const int flags = entry.FileFlags();
        if (!(flags & kFlagShared) && !sharedDlls.Names(path)) {
            // Neither shared nor counted: whether it exists is learnt from deleting
            // it, which spares a large product a second look at every file.
            if (flags & kFlagDelete)
                deleteList.push_back(path);
            return;
        }
        if (!FileExists(path)) {
            sharedDlls.Remove(path);
            return;
        }
        if (!(flags & kFlagDelete))
            return;
        bool remove = false;
        if (!(flags & kFlagShared)) {
            remove = true;
        } else {
            if (sharedDlls.Names(path))
                KeepFileInLaterRuns(job, path);
            const int left = sharedDlls.Release(path);
            if (left == 0)
                remove = true;
            else if (left == kSharedDllNoCount)
                remove = (flags & kFlagAskWithoutCount) && !job.silent && UserAgreesToRemove(path);
            // A count that cannot be read keeps the file, unasked.
        }
        if (!remove)
            return;
        sharedDlls.Remove(path);
        deleteList.push_back(path);
    });
    if (!deleteList.empty()) {
        OvUninstallDeleteFileWorker worker(deleteList, job.removedFolders);
        worker.Run();
    }
}

void doDeletePaths(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    std::vector<std::wstring> folders;
    ForEachEntry(entries, EntryStep::Folders, [&](const RecordEntry& entry) {
        const std::wstring& folder = entry.Data();
        // One the file step removed went with the parents it left empty; looking
        // for it again would cost Windows a search of its parent. It is a step all
        // the same.
        if (job.removedFolders.count(AddBackslash(folder)))
            OvUninstallProgress::Instance()->Advance();
        else
            folders.push_back(folder);
    });
    if (!folders.empty()) {
        OvUninstallDeletePathWorker worker(folders);
        worker.Run();
    }
}
