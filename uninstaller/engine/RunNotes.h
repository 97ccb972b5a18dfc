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

    // A piece the component `section` is about to take out of a system variable,
    // and how many pieces equal to it the variable held before: noted with the
    // entry's leaving the record, so that a run started again after a kill can tell
    // whether the removal was made (one piece fewer) and make it if not.
    struct EnvironmentRemoval {
        std::wstring name;
        std::wstring value;
        int pieces;
    };
    static void NoteEnvironmentRemoval(OvUninstallLog& record, const std::wstring& section,
                                       const EnvironmentRemoval& removal);
    static std::vector<EnvironmentRemoval> EnvironmentRemovals(OvUninstallLog& record, const std::wstring& section);

    // A shared file's count the component `section` is about to lower, as it was
    // before: noted with the entry's change to keep the file, so that a run started
    // again after a kill lowers it if the count still stands there. 0 when none.
    static void NoteSharedRelease(OvUninstallLog& record, const std::wstring& section, const std::wstring& path,
                                  int count);
    static int SharedReleaseFrom(OvUninstallLog& record, const std::wstring& section, const std::wstring& path);
};
