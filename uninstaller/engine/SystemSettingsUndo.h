#pragma once
// Undoing what the installer put into system environment variables and INI files.
#include "RecordEntry.h"

#include <string>
#include <vector>

// "SystemEnvironments" entries: variable name, added value, remove flag ("1").
void doUnSysEnvs(const std::vector<RecordEntry>& entries);
// Takes the first piece equal to `value` (exact text) out of the ";"-separated
// system variable `name`, keeping the value's type and its unexpanded text, and
// tells the running programs. Nothing is written when no piece matches.
void RemoveFromEnvironmentList(const std::wstring& name, const std::wstring& value);
// "WriteINIs" entries: INI path, section, key, value, restore flag ("0" writes the
// value back into a fresh file), delete flag ("1" deletes the file afterwards).
void doRestoreIniValues(const std::vector<RecordEntry>& entries);
