/*
 * Ends the process through std::exit, so Exit never returns to its caller.
 */
#include "BenchController.h"

#include <cstdlib>

void BenchController::Exit(int exitCode)
{
    std::exit(exitCode);
}
