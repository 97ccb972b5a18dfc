#pragma once

#include <string>
#include <vector>

// The benchmark program's modes (see main.cpp); returns the exit code.
int RunBench(const std::vector<std::wstring>& arguments);
