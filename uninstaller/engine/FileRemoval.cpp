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
#include "RunNotes.h"
#include "SharedDlls.h"
#include "TextHelpers.h"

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
// down, together with a note of the count as it stood. The entry stays in its
// section, so a section that held nothing but shared files is still found, and
// removed, by the next run, which lowers the count only if it still stands at the
// noted one (ResumeRelease).
void KeepFileInLaterRuns(ComponentJob& job, const std::wstring& path, int count)
{
    OvUninstallLog* record = job.record;
    if (!record || job.realIdent.empty())
        return;
    if (record->SetEntryKind(job.realIdent, path, L"FileCopy0")) {
        RunNotes::NoteSharedRelease(*record, job.realIdent, path, count);
        record->Save();
    }
}

// For a shared file's entry a killed run changed to keep the file: the lowering it
// noted, made now when the count still stands where it was noted, and the file
// handed on for deletion when that was the last reference (also when the killed run
// got as far as deleting the value but not the file). False when nothing was noted.
bool ResumeRelease(ComponentJob& job, const RecordEntry& entry, SharedDllList& sharedDlls,
                   std::vector<std::wstring>& deleteList)
{
    if (!job.record || job.realIdent.empty() || (entry.FileFlags() & kFlagDelete))
        return false;
    const std::wstring& path = entry.Data();
    const int noted = RunNotes::SharedReleaseFrom(*job.record, job.realIdent, path);
    if (noted <= 0)
        return false;
    const int count = ReadSharedDllCount(path);
    const bool last = (count == noted && sharedDlls.Release(path) == 0) || (count == kSharedDllNoCount && noted == 1);
    if (last && FileExists(path)) {
        sharedDlls.Remove(path);
        deleteList.push_back(path);
    }
    return true;
}

bool IsShortcutFile(const std::wstring& path)
{
    return EqualsIgnoringCase(ExtensionOf(FileNameOf(path)), L"lnk");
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
        // Only a shortcut file can be unpinned: for a program the verb is unknown, and
        // the shell falls back to starting it.
        if (IsShortcutFile(link) && IsWindowsVista())
            ShellExecuteW(nullptr, L"TaskbarUnPin", link.c_str(), nullptr, nullptr, SW_SHOW);
        RemoveSharedDllEntry(link);
        // A shortcut's folder is never recorded: it goes with the shortcut, also
        // when a killed run before this one deleted the shortcut but not the folder.
        DeleteFileAndPrune(link);
    });
}

void doDeleteFiles(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    std::vector<std::wstring> deleteList;
    SharedDllList sharedDlls;
    ForEachEntry(entries, EntryStep::Files, [&](const RecordEntry& entry) {
        if (ResumeRelease(job, entry, sharedDlls, deleteList))
            return;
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
            if (sharedDlls.Names(path)) {
                const int count = ReadSharedDllCount(path);
                if (count > 0)
                    KeepFileInLaterRuns(job, path, count);
            }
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
