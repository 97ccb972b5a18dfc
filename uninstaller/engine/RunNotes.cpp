#include "RunNotes.h"

#include "OvUninstallLog.h"

namespace {

const wchar_t kPendingKey[] = L"PendingKey";
const wchar_t kIniReset[] = L"ResetINI";

// The keys of `record`'s notes of `kind`, in order.
std::vector<std::wstring> NotedKeys(OvUninstallLog& record, const std::wstring& kind)
{
    std::vector<std::wstring> keys;
    const std::wstring suffix = L"=" + kind;
    for (const std::wstring& note : record.GetNotes()) {
        if (note.size() >= suffix.size() && note.compare(note.size() - suffix.size(), suffix.size(), suffix) == 0)
            keys.push_back(note.substr(0, note.size() - suffix.size()));
    }
    return keys;
}

} // namespace

void RunNotes::NotePendingKey(OvUninstallLog& record, const std::wstring& item)
{
    record.AddNote(item, kPendingKey);
}

std::vector<std::wstring> RunNotes::PendingKeys(const std::vector<OvUninstallLog*>& records)
{
    std::vector<std::wstring> keys;
    for (OvUninstallLog* record : records) {
        if (!record)
            continue;
        for (const std::wstring& key : NotedKeys(*record, kPendingKey))
            keys.push_back(key);
    }
    return keys;
}

void RunNotes::NoteIniReset(OvUninstallLog& record, const std::wstring& path)
{
    record.AddNote(path, kIniReset);
}

bool RunNotes::IsIniReset(const std::vector<OvUninstallLog*>& records, const std::wstring& path)
{
    for (OvUninstallLog* record : records) {
        if (!record)
            continue;
        for (const std::wstring& key : NotedKeys(*record, kIniReset)) {
            if (key == path)
                return true;
        }
    }
    return false;
}
