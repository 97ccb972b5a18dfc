#include "SystemSettingsUndo.h"

#include "FileHelpers.h"
#include "OvUninstallLog.h"
#include "OvUninstallLogFactory.h"
#include "RegistryKey.h"
#include "TextHelpers.h"

#include <windows.h>

namespace {

const wchar_t kEnvironmentKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

} // namespace

void doUnSysEnvs(const std::vector<RecordEntry>& entries)
{
    ForEachEntry(entries, EntryStep::Environment, [](const RecordEntry& entry) {
        if (entry.Field(2) == L"1")
            RemoveFromEnvironmentList(entry.Field(0), entry.Field(1));
    });
}

void RemoveFromEnvironmentList(const std::wstring& name, const std::wstring& value)
{
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    if (!key.Open(kEnvironmentKey, true))
        return;
    std::wstring text;
    bool expandable = false;
    {
        RegistryKey reader(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
        int kind = RegistryKey::KindOther;
        if (reader.OpenForRead(kEnvironmentKey) && reader.QueryValue(name, &kind, nullptr)) {
            expandable = kind == RegistryKey::KindExpandString;
            text = expandable ? reader.ReadExpandString(name) : reader.ReadString(name);
        }
    }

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

void doRestoreIniValues(const std::vector<RecordEntry>& entries)
{
    ForEachEntry(entries, EntryStep::IniValues, [](const RecordEntry& entry) {
        const std::wstring& path = entry.Field(0);
        if (entry.Field(4) == L"0") {
            if (FileExists(path))
                DeleteFileW(path.c_str());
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
