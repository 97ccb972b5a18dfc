/*
 * Picks one benchmark mode from the first argument and runs it: laying down a product, removing it
 * with plain calls on this thread or a second one, or removing it through the uninstall model. The
 * removals write their elapsed seconds to a file given by the caller. A product has to be laid
 * down again before each removal, since a removal uses it up.
 */
#include "BenchRun.h"

#include "BenchController.h"
#include "BenchProduct.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallModel.h"
#include "PathHelpers.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void WriteSeconds(const std::wstring& path, double seconds)
{
    FILE* out = _wfopen(path.c_str(), L"w");
    if (!out)
        return;
    fprintf(out, "%.3f\n", seconds);
    fclose(out);
}

} // namespace

int RunBench(const std::vector<std::wstring>& arguments)
{
    // Without arguments the mode is empty, matches nothing below and ends in the usage message
    // with exit code 2.
    const std::wstring mode = arguments.empty() ? L"" : arguments[0];
    if (mode == L"lay" && arguments.size() >= 3) {
        BenchProduct product(AddBackslash(arguments[1]), arguments[2]);
        return product.LayDown(BenchProduct::Size()) ? 0 : 1;
    }
    if ((mode == L"bare" || mode == L"bare-thread") && arguments.size() >= 4) {
        BenchProduct product(AddBackslash(arguments[1]), arguments[2]);
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        const int failed = mode == L"bare" ? product.DeleteBare() : product.DeleteBareOnThread();
        QueryPerformanceCounter(&to);
        // The time is written even when items failed, so the exit code has to be checked before
        // the time is used.
        WriteSeconds(arguments[3], Seconds(from, to));
        if (failed)
            fwprintf(stderr, L"%d items could not be deleted\n", failed);
        return failed ? 1 : 0;
    }
    // The program the product names to run at uninstall.
    if (mode == L"noop")
        return 0;
    if (mode == L"uninstall" && arguments.size() >= 2) {
        // As Uninstall.exe in a silent run: the model from this program's own name.
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        OvUninstallCmdParse::Instance()->Parse(L"/silent");
        OvUninstallModel* model = OvUninstallModel::Instance();
        // Static, so that the controller outlives this call; the model is given its address.
        static BenchController controller;
        model->SetUIController(&controller);
        model->Load();
        // A refusal returns before any time is written.
        if (!model->ConfirmUninstall())
            return 1;
        model->RunUninstall();
        QueryPerformanceCounter(&to);
        WriteSeconds(arguments[1], Seconds(from, to));
        return 0;
    }
    fwprintf(stderr, L"usage: uninstall-bench lay <folder> <key> | bare|bare-thread <folder> <key> <time file> | "
                     L"uninstall <time file> (run as <folder>\\<key>.exe)\n");
    return 2;
}
