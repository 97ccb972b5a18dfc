#include "ComponentJob.h"

#include "FileRemoval.h"
#include "OvInstallLog.h"
#include "OvUninstallLog.h"
#include "ProgramRuns.h"
#include "RecordEntry.h"
#include "RegistryUndo.h"
#include "RunNotes.h"
#include "SharedDlls.h"
#include "SystemSettingsUndo.h"
#include "FileHelpers.h"
#include "PathHelpers.h"
#include "RegistryKey.h"

#include <windows.h>

#include <algorithm>

namespace {

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

void Info(const std::wstring& text)
{
    OvInstallLog::Instance()->Info(text);
}

// Saves the record, and deletes its file once it holds nothing.
void SaveOrDelete(OvUninstallLog& record, const std::wstring& path)
{
    record.Save();
    if (record.IsEmpty() && !DeleteFileW(path.c_str()))
        OvInstallLog::Instance()->Error(L"deleteFileError:" + path);
}

} // namespace

std::wstring ProductUninstallKey(const std::wstring& productKey)
{
    // A key of nothing but slashes counts as empty too: appended to the prefix, it would name the
    // Uninstall key itself.
    if (productKey.find_first_not_of(L"\\/") == std::wstring::npos)
        return std::wstring();
    return kUninstallKey + productKey;
}

void ComponentJob::DoUninstallComponent(const std::wstring& componentIdent)
{
    Info(L"DoUninstallComponent begin:" + componentIdent);
    const std::wstring realIdent = record ? record->GetRealIdent(componentIdent, caption, isX64) : std::wstring();
    if (realIdent.empty()) {
        Info(L"GetRealIdent is Empty");
        return;
    }
    const std::vector<RecordEntry> entries = ParseEntries(record->GetSectionEntries(realIdent));
    if (entries.empty()) {
        Info(L"Query Uninstall Log Failed, sRealIdent = " + realIdent);
        // A section that holds no entry (an XML record's empty <Entry>) has
        // nothing to undo; kept, it would keep the product from ever being removed
        // completely.
        const std::vector<std::wstring> sections = record->GetSectionNames();
        if (std::find(sections.begin(), sections.end(), realIdent) != sections.end()) {
            record->RemoveSection(realIdent);
            SaveOrDelete(*record, recordPath);
        }
        return;
    }
    const std::size_t keysBefore = componentKeys ? componentKeys->size() : 0;
    Info(L"readSectionKeyValue Finished");
    this->realIdent = realIdent;

    readOldVersion(entries, *this);
    doUnSysEnvs(entries, *this);
    Info(L"doUnSysEnvs Finished");
    doRestoreIniValues(entries, *this);
    doExecutes(entries, *this);
    Info(L"doExecutes Finished");
    doDeleteLinkFiles(entries);
    Info(L"doDeleteLinkFiles Finished");
    doDeleteRegValues(entries, *this);
    Info(L"doDeleteRegValues Finished");
    doDeleteRegKeys(entries, *this);
    Info(L"doDeleteRegKeys Finished");
    doDeleteFiles(entries, *this);
    Info(L"doDeleteFiles Finished");
    doDeletePaths(entries, *this);
    Info(L"doDeletePaths Finished");

    record->RemoveSection(realIdent);
    if (componentKeys) {
        for (std::size_t i = keysBefore; i < componentKeys->size(); ++i)
            RunNotes::NotePendingKey(*record, (*componentKeys)[i]);
    }
    SaveOrDelete(*record, recordPath);
    doUnregisterSharedComponent(productKey, realIdent);
    Info(L"DoUninstallComponent Finished");
}

void ComponentJob::ForgetBeforeActing(const RecordEntry& entry)
{
    if (!record || realIdent.empty() || !entry.Row() || entry.Row()->repeat != EntryRepeat::Once)
        return;
    // Saved also when the entry was not found: notes made for it go in this save.
    record->RemoveEntry(realIdent, entry.Data(), entry.Kind());
    record->Save();
}

std::vector<OvUninstallLog*> ComponentJob::NotedRecords() const
{
    if (!runRecords.empty())
        return runRecords;
    return std::vector<OvUninstallLog*>(1, record);
}

void UninstallComponent(ComponentJob& job, std::vector<std::wstring>* componentKeys)
{
    if (componentKeys)
        job.componentKeys = componentKeys;
    job.DoUninstallComponent(job.ident);
    if (job.record && job.record->IsEmpty())
        doDeleteProductLink(job.productKey);
}

void doUnregisterSharedComponent(const std::wstring& productKey, const std::wstring& realIdent)
{
    const std::wstring keyPath = ProductUninstallKey(productKey);
    if (keyPath.empty())
        return;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    if (!key.Open(keyPath, false))
        return;
    std::wstring list = key.ReadString(L"SharedComponent");
    // The brackets keep an ident from matching inside a longer one: erasing [App] from [App2][App]
    // leaves [App2].
    const std::wstring item = L"[" + realIdent + L"]";
    const std::size_t at = list.find(item);
    if (at != std::wstring::npos) {
        list.erase(at, item.size());
        key.WriteString(L"SharedComponent", list);
    }
    key.Close();
}

void doDeleteProductLink(const std::wstring& productKey)
{
    const std::wstring keyPath = ProductUninstallKey(productKey);
    if (keyPath.empty())
        return;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    if (!key.OpenForRead(keyPath))
        return;
    const std::wstring link = key.ReadString(L"LinkFile");
    if (!link.empty() && !IsAbsolutePath(link)) {
        // Resolved against the working folder, it would name whatever lies there.
        OvInstallLog::Instance()->Warning(L"LinkFile without an absolute path left alone: " + link);
    } else if (!link.empty()) {
        RemoveSharedDllEntry(link);
        DeleteFileAndPrune(link);
    }
    key.Close();
}
