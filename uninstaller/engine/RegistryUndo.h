#pragma once
// Undoing the registry values and keys an install record names, and the later
// retry of keys that still held something.
#include "RecordEntry.h"

#include <windows.h>

#include <string>
#include <vector>

class ComponentJob;

// "REG" (both views for a 64-bit component) and "OldVerREG" (32-bit view) entries:
// root name, subkey, value name.
void doDeleteRegValues(const std::vector<RecordEntry>& entries, ComponentJob& job);
// "CreateKey" and "OldVerCreateKey" entries: root name, subkey. An empty key is
// deleted; one that still holds values or subkeys goes to the job's component-key
// list instead.
void doDeleteRegKeys(const std::vector<RecordEntry>& entries, ComponentJob& job);
// Retries the keys of the component-key list: every one that exists and is empty
// is deleted; passes repeat while a pass deleted something, so a parent listed
// before its child goes once the child has gone. Returns the number of passes.
int CleanUpComponentKeys(const std::vector<std::wstring>& componentKeys);

// The predefined key of a root name spelled exactly as the registry names it
// ("HKEY_LOCAL_MACHINE" ...), or none: an unknown spelling must not fall back to
// another root and delete what the record never named there.
HKEY KnownRootKey(const std::wstring& name);
