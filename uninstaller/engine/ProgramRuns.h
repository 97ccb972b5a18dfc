#pragma once
// Programs a component names to be run when it is uninstalled.
#include "RecordEntry.h"

#include <string>
#include <vector>

class ComponentJob;

// The job's oldVersion from the first "OldVerKey" entry: the "Version" value of the
// first of its ";"-separated HKLM subkeys that has one; empty when none has.
void readOldVersion(const std::vector<RecordEntry>& entries, ComponentJob& job);
// "Execute" entries (program, parameters, wait flag, show flag), in record order;
// "%OLDVERVALUE%" in the parameters, found ignoring case, becomes the job's
// oldVersion. Waited programs run on a worker thread; a silent job hides them. A
// program named with a folder that is not there is logged and not started. A program
// runs at most once: its entry leaves the record before it starts.
void doExecutes(const std::vector<RecordEntry>& entries, ComponentJob& job);
// Starts the program (its short path when it exists, quoted) with the parameters and
// waits for its end; its exit code, 0 when it could not be started.
unsigned long RunAndWait(const std::wstring& file, const std::wstring& parameters, int showCommand);
