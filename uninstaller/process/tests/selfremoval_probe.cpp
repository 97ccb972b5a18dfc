// Test helper: copied into a product folder, it starts its own removal as the
// uninstaller does at the end of a complete run. Exit code 0 once the batch was
// started (the process ends inside), 3 when no batch could be written.
#include "OvSelfRemoval.h"

int wmain()
{
    OvSelfRemoval::StartSelfRemoval();
    return 3;
}
