// records-bench [ROUNDS [COMPONENTS...]]: times the model's Load of XML install
// records beside INI records of the same content (see RecordBenchRunner).
#include <cstdio>
#include <cwchar>
#include <vector>

#include "RecordBenchRunner.h"

int wmain(int argc, wchar_t** argv)
{
    int rounds = 3;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        wchar_t* end = nullptr;
        const long value = std::wcstol(argv[i], &end, 10);
        if (*end != L'\0' || value < 1 || value > 1000000) {
            std::fprintf(stderr, "usage: records-bench [ROUNDS [COMPONENTS...]]\n");
            return 64;
        }
        if (i == 1)
            rounds = static_cast<int>(value);
        else
            sizes.push_back(static_cast<int>(value));
    }
    if (sizes.empty())
        sizes = {1000, 2000, 4000, 8000, 16384};
    return RecordBenchRunner(rounds, sizes, 100000, stdout).Run();
}
