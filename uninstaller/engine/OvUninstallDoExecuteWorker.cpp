/*
 * Blocks in RunAndWait, so the work finishes only once the program has ended.
 */
#include "OvUninstallDoExecuteWorker.h"

#include "ProgramRuns.h"

void OvUninstallDoExecuteWorker::Work()
{
    RunAndWait(file_, parameters_, showCommand_);
}
