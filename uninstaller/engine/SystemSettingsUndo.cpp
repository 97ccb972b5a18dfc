#include "SystemSettingsUndo.h"

#include "ComponentJob.h"
#include "FileHelpers.h"
#include "OvUninstallLog.h"
#include "OvUninstallLogFactory.h"
#include "RegistryKey.h"
#include "RunNotes.h"
#include "TextHelpers.h"

#include <windows.h>

namespace {

const wchar_t kEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// The variable's text, unexpanded, and whether it is REG_EXPAND_SZ; empty when it
// is missing.
std::wstring ReadVariable(const std::wstring& name, bool& expandable)
{
    expandable = false;
    RegistryKey reader(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    int kind = RegistryKey::KindOther;
    if (!reader.OpenForRead(kEnvironmentKey) || !reader.QueryValue(name, &kind, nullptr))
        return std::wstring();
    expandable = kind == RegistryKey::KindExpandString;
    return expandable ? reader.ReadExpandString(name) : reader.ReadString(name);
}

// How many of the variable's ";"-separated pieces are exactly `value`.
int PiecesEqualTo(const std::wstring& name, const std::wstring& value)
{
    bool expandable = false;
    int count = 0;
    for (const std::wstring& piece : SplitFields(ReadVariable(name, expandable), L';')) {
        if (piece == value)
            ++count;
    }
    return count;
}

} // namespace

void doUnSysEnvs(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    // A removal a killed run noted but may not have made: made now when the
    // variable still holds as many equal pieces as before it.
    if (job.record && !job.realIdent.empty()) {
        for (const RunNotes::EnvironmentRemoval& removal : RunNotes::EnvironmentRemovals(*job.record, job.realIdent)) {
            if (PiecesEqualTo(removal.name, removal.value) == removal.pieces)
                RemoveFromEnvironmentList(removal.name, removal.value);
        }
    }
    ForEachEntry(entries, EntryStep::Environment, [&](const RecordEntry& entry) {
        if (entry.Field(2) != L"1")
            return;
        const int pieces = PiecesEqualTo(entry.Field(0), entry.Field(1));
        // Nothing to take out: the entry changes nothing, now or in a later run.
        if (pieces == 0)
            return;
        if (job.record && !job.realIdent.empty())
            RunNotes::NoteEnvironmentRemoval(*job.record, job.realIdent,
                                             RunNotes::EnvironmentRemoval{entry.Field(0), entry.Field(1), pieces});
        job.ForgetBeforeActing(entry);
        RemoveFromEnvironmentList(entry.Field(0), entry.Field(1));
    });
}

void RemoveFromEnvironmentList(const std::wstring& name, const std::wstring& value)
{
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    if (!key.Open(kEnvironmentKey, true))
        return;
    bool expandable = false;
    const std::wstring text = ReadVariable(name, expandable);

    std::vector<std::wstring> pieces = SplitFields(text, L';');
    std::size_t found = 0;
    while (found < pieces.size() && pieces[found] != value)
        ++found;
    if (found == pieces.size())
        return;
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(found));
    std::wstring joined;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        joined += (i ? L";" : L"") + pieces[i];
    if (expandable)
        key.WriteExpandString(name, joined);
    else
        key.WriteString(name, joined);

    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG,
                        5000, &result);
    key.Close();
}

void doRestoreIniValues(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    ForEachEntry(entries, EntryStep::IniValues, [&](const RecordEntry& entry) {
        const std::wstring& path = entry.Field(0);
        if (entry.Field(4) == L"0") {
            // Emptied before its record is first read, so the record starts empty
            // and the factory keeps it for the entries after. Noted once emptied:
            // from then on the file holds only what was written back.
            if (!RunNotes::IsIniReset(job.NotedRecords(), path)) {
                if (FileExists(path))
                    DeleteFileW(path.c_str());
                if (job.record) {
                    RunNotes::NoteIniReset(*job.record, path);
                    job.record->Save();
                }
            }
            OvUninstallLog* ini = OvUninstallLogFactory::Instance().GetLog(path);
            if (ini && !ini->IsXmlFormat()) {
                ini->OpenSection(entry.Field(1));
                ini->SetValue(entry.Field(2), entry.Field(3));
                ini->Save();
            }
        }
        if (entry.Field(5) == L"1" && FileExists(path))
            DeleteFileW(path.c_str());
    });
}
