#pragma once
// Removing the shortcuts, files and folders an install record names.
#include "RecordEntry.h"

#include <vector>

class ComponentJob;

// "LNK" entries: unpinned from the taskbar when they name a shortcut file (".lnk"),
// taken off the shared-DLL list, deleted with the folders they leave empty.
void doDeleteLinkFiles(const std::vector<RecordEntry>& entries);
// Entries whose kind contains "FileCopy": the flags after it decide whether the
// file goes (bit 1), whether it is shared (bit 0, counted in the shared-DLL list)
// and whether the user is asked about a shared file without a count (bit 3, never
// in a silent run). The files to delete go to the file worker.
void doDeleteFiles(const std::vector<RecordEntry>& entries, ComponentJob& job);
// "CreateFolder" entries: removed by the folder worker, last first, when empty;
// one the file step already removed is only counted.
void doDeletePaths(const std::vector<RecordEntry>& entries, ComponentJob& job);
