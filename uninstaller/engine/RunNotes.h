#pragma once
// What a removal notes in the records it works on (OvUninstallLog notes) while its
// run is under way, so that a run started again after a kill goes on where the
// killed one stopped; the run drops them once it has used them at its end.
#include <string>
#include <vector>

class OvUninstallLog;

class RunNotes {
public:
    // A registry key (a component-key list item) that still held something when
    // its component was finished: the run's final clean-up retries it.
    static void NotePendingKey(OvUninstallLog& record, const std::wstring& item);
    // The pending keys noted in `records` (any may be null), in record and note order.
    static std::vector<std::wstring> PendingKeys(const std::vector<OvUninstallLog*>& records);
    // An INI file a "WriteINIs" entry has emptied for the values it writes back:
    // it is emptied once in a removal, however many runs the removal takes.
    static void NoteIniReset(OvUninstallLog& record, const std::wstring& path);
    static bool IsIniReset(const std::vector<OvUninstallLog*>& records, const std::wstring& path);
};
