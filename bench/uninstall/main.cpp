// Entry point of the uninstall benchmark's Windows program; see BenchRun.
#include "BenchRun.h"

int wmain(int argc, wchar_t** argv)
{
    return RunBench(std::vector<std::wstring>(argv + 1, argv + argc));
}
