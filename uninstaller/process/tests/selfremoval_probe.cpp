// Test helper: copied into a product folder, it starts its own removal as the
// uninstaller does at the end of a complete run. Exit code 0 once the batch was
// started (the process ends inside), 4 when the removal was left to the next
// restart, 3 when neither could be arranged. "no-short-names" leaves 8.3 names
// unused, as on a volume that has none.
#include <cwchar>

#include "OvSelfRemoval.h"
#include "PathHelpers.h"

int wmain(int argc, wchar_t** argv)
{
    const bool noShortNames = argc > 1 && std::wcscmp(argv[1], L"no-short-names") == 0;
    const OvSelfRemoval::ShortNames shortNames =
        noShortNames ? OvSelfRemoval::ShortNames::kIgnore : OvSelfRemoval::ShortNames::kUse;
    OvSelfRemoval::StartSelfRemoval(ExecutablePath(), ExecutableFolder(), shortNames);
    return OvSelfRemoval::RemovesAtRestart(ExecutablePath(), ExecutableFolder(), shortNames) ? 4 : 3;
}
