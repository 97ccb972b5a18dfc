#pragma once
// Ends a test's helper program abruptly, as a kill from outside would, just before
// its Nth call of a Windows function that changes the machine: a file created,
// written, cut, moved, deleted or given attributes, a folder made or removed, a
// registry key or value written or deleted, a program started. Only the program's
// own calls count (they are taken over in its import table), never the calls the
// Windows libraries make inside themselves, so the numbering is the program's own
// sequence of changes and the same in every run that does the same work.
#include <string>

namespace killswitch {

// The exit code of a process the switch ended.
const unsigned kKilledExitCode = 77;

// In the helper program, first thing: reads OV_KILL_AT (the number of the call that
// is not made; the process ends instead) and OV_KILL_TRACE (a file to which every
// counted call is appended as one UTF-8 line: its number, the function and what it
// names, separated by tabs) from the environment and takes the calls over when
// either is set. Returns whether it did.
bool InstallFromEnvironment();

// In the test: runs `program` with `arguments` (at most 120 s) with OV_KILL_AT set
// to `killAt` (0: never killed) and OV_KILL_TRACE to `tracePath` (empty: none).
// Returns the exit code, or -1 when it could not be started or did not end.
int RunProgram(const std::wstring& program, const std::wstring& arguments, unsigned killAt,
               const std::wstring& tracePath = std::wstring());

} // namespace killswitch
