#pragma once
// The deletions Windows carries out at the next restart, and the restart itself as
// Wine gives it ("wineboot -r"). A test that restarts must run alone (SERIAL): the
// restart carries out every test's pending deletions.
#include <string>
#include <vector>

// The pending deletions (sources without targets), as NT paths ("\??\C:\..."), in
// the order registered.
std::vector<std::wstring> PendingDeletions();
// Restarts Wine's session; wineboot's exit code.
int RestartSession();
