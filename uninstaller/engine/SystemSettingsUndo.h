#pragma once
// Undoing what the installer put into system environment variables and INI files.
#include "RecordEntry.h"

#include <string>
#include <vector>

class ComponentJob;

// "SystemEnvironments" entries: variable name, added value, remove flag ("1"). A
// removal happens once: the entry leaves the record first, as a second one would
// take the next equal piece, which may be another owner's, and the number of equal
// pieces is noted with it, so that a run started again after a kill makes a
// removal the killed one did not get to (the variable still holds that many).
void doUnSysEnvs(const std::vector<RecordEntry>& entries, ComponentJob& job);
// Takes the first piece equal to `value` (exact text) out of the ";"-separated
// system variable `name`, keeping the value's type and its unexpanded text, and
// tells the running programs. Nothing is written when no piece matches.
void RemoveFromEnvironmentList(const std::wstring& name, const std::wstring& value);
// "WriteINIs" entries: INI path, section, key, value, restore flag ("0" writes the
// value back into a fresh file), delete flag ("1" deletes the file afterwards). The
// file is emptied once in a removal, by the first entry that writes into it (noted
// in the record), so an entry carried out again after a kill, or another
// component's entry for the same file, never empties what was written back.
void doRestoreIniValues(const std::vector<RecordEntry>& entries, ComponentJob& job);
