#include "RunNotes.h"

#include "OvUninstallLog.h"
#include "TextHelpers.h"

namespace {

const wchar_t kPendingKey[] = L"PendingKey";
const wchar_t kIniReset[] = L"ResetINI";
const wchar_t kEnvironmentRemoval[] = L"EnvironmentRemoval";
const wchar_t kSharedRelease[] = L"SharedRelease";
// Between the parts of a note's key, as between an entry's fields.
const wchar_t kPart = L'\x0001';

std::wstring Join(const std::vector<std::wstring>& parts)
{
    std::wstring text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? std::wstring(1, kPart) : std::wstring()) + parts[i];
    return text;
}

// The number a note's key ends with; 0 when it is none.
int NumberIn(const std::wstring& text)
{
    int number = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9' || number > 100000000)
            return 0;
        number = number * 10 + (c - L'0');
    }
    return number;
}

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

void RunNotes::NoteEnvironmentRemoval(OvUninstallLog& record, const std::wstring& section,
                                      const EnvironmentRemoval& removal)
{
    record.AddNote(Join({section, removal.name, removal.value, std::to_wstring(removal.pieces)}), kEnvironmentRemoval);
}

std::vector<RunNotes::EnvironmentRemoval> RunNotes::EnvironmentRemovals(OvUninstallLog& record,
                                                                        const std::wstring& section)
{
    std::vector<EnvironmentRemoval> removals;
    for (const std::wstring& key : NotedKeys(record, kEnvironmentRemoval)) {
        const std::vector<std::wstring> parts = SplitFields(key, kPart);
        if (parts.size() == 4 && parts[0] == section && NumberIn(parts[3]) > 0)
            removals.push_back(EnvironmentRemoval{parts[1], parts[2], NumberIn(parts[3])});
    }
    return removals;
}

void RunNotes::NoteSharedRelease(OvUninstallLog& record, const std::wstring& section, const std::wstring& path,
                                 int count)
{
    record.AddNote(Join({section, path, std::to_wstring(count)}), kSharedRelease);
}

int RunNotes::SharedReleaseFrom(OvUninstallLog& record, const std::wstring& section, const std::wstring& path)
{
    for (const std::wstring& key : NotedKeys(record, kSharedRelease)) {
        const std::vector<std::wstring> parts = SplitFields(key, kPart);
        if (parts.size() == 3 && parts[0] == section && parts[1] == path)
            return NumberIn(parts[2]);
    }
    return 0;
}
