// A silent removal killed at every change it makes to the machine, then started
// again until it ends: each kill point must end where one uninterrupted run ends.
// The kill points are the run's own changes, counted by the kill switch in the
// uninstaller's process (files created, written, moved, deleted, given attributes,
// folders made and removed, registry keys and values written and deleted, programs
// started), every one of them from the first to the last: the steps of every
// component, the record saves, the clean-up after the last component and the
// removal of the product's traces.
#include "FileHelpers.h"
#include "KillSwitch.h"
#include "KillTestProduct.h"
#include "ProbeRun.h"
#include "RegistryProbe.h"
#include "ScratchFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace rp = registryprobe;

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const int kProbeDone = 3;
const int kNothingToDo = 2;
const int kMostReruns = 3;

struct Change {
    std::wstring function;
    std::wstring what;
};

std::vector<Change> ReadTrace(const std::wstring& path)
{
    std::vector<Change> changes;
    for (const std::wstring& line : Lines(ReadUtf8File(path))) {
        const std::size_t first = line.find(L'\t');
        const std::size_t second = first == std::wstring::npos ? first : line.find(L'\t', first + 1);
        if (second == std::wstring::npos)
            continue;
        changes.push_back(Change{line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return changes;
}

// What differs between two sorted state descriptions, for a failure message.
std::string Difference(const std::vector<std::wstring>& expected, const std::vector<std::wstring>& found)
{
    std::vector<std::wstring> missing, extra;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::string text;
    for (const std::wstring& line : missing)
        text += "  only uninterrupted: " + Narrow(line) + "\n";
    for (const std::wstring& line : extra)
        text += "  only after the kill: " + Narrow(line) + "\n";
    return text;
}

// A program started by the change killed at never runs: its entry left the record
// before, so that it runs at most once. That one run is all the kill may leave out.
std::vector<std::wstring> WithoutRunOf(std::vector<std::wstring> state, const Change& killed,
                                       const KillTestProduct& product, const std::wstring& folder)
{
    if (killed.function != L"CreateProcessW" && killed.function != L"ShellExecuteW")
        return state;
    for (const std::wstring& marker : {product.WaitedMarker(), product.StartedMarker()}) {
        if (killed.what.find(marker) == std::wstring::npos)
            continue;
        const std::wstring line = L"file " + marker.substr(folder.size());
        state.erase(std::remove_if(state.begin(), state.end(),
                                   [&](const std::wstring& item) { return item.compare(0, line.size(), line) == 0; }),
                    state.end());
    }
    return state;
}

TEST(KillAnywhere, EveryKillPointOfASilentRemovalEndsWhereOneUninterruptedRunEnds)
{
    ScratchFolder folder;
    ScratchFolder traces;
    const std::wstring key = UniqueName(L"OvKill");
    KillTestProduct product(folder.Path(), key);
    ProbeRun probe(key, folder.Path());
    const std::wstring uninstallKey = kUninstallRoot + key;

    product.LayDown();
    const std::vector<std::wstring> installed = product.State();
    const std::wstring tracePath = traces.Path() + L"uninterrupted.txt";
    ASSERT_EQ(probe.Uninstall(0, tracePath), kProbeDone);
    product.WaitForPrograms();
    const std::vector<std::wstring> reference = product.State();
    const std::vector<Change> changes = ReadTrace(tracePath);
    // The uninterrupted run did remove the product, and ran each program once.
    ASSERT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, uninstallKey));
    ASSERT_FALSE(FileExists(folder.Path() + key + L".isu"));
    ASSERT_EQ(Lines(ReadUtf8File(product.WaitedMarker())).size(), 1u);
    ASSERT_EQ(Lines(ReadUtf8File(product.StartedMarker())).size(), 1u);
    ASSERT_NE(installed, reference);
    ASSERT_GT(changes.size(), 50u);

    int exact = 0;
    int unrun = 0;
    int mostReruns = 0;
    std::map<std::wstring, int> byFunction;
    for (unsigned killAt = 1; killAt <= changes.size(); ++killAt) {
        const Change& killed = changes[killAt - 1];
        SCOPED_TRACE("killed before change " + std::to_string(killAt) + ": " + Narrow(killed.function) + " "
                     + Narrow(killed.what));
        product.LayDown();
        ASSERT_EQ(probe.Uninstall(killAt), static_cast<int>(killswitch::kKilledExitCode));
        int reruns = 0;
        int code = 0;
        do {
            code = probe.Uninstall();
            ++reruns;
        } while (rp::KeyExists(HKEY_LOCAL_MACHINE, uninstallKey) && reruns < kMostReruns);
        EXPECT_TRUE(code == kProbeDone || code == kNothingToDo) << code;
        product.WaitForPrograms();
        const std::vector<std::wstring> state = product.State();
        const std::vector<std::wstring> expected = WithoutRunOf(reference, killed, product, folder.Path());
        EXPECT_EQ(state, expected) << Difference(expected, state);
        if (state == reference)
            ++exact;
        else if (state == expected)
            ++unrun;
        mostReruns = std::max(mostReruns, reruns);
        ++byFunction[killed.function];
    }
    std::string summary = std::to_string(changes.size()) + " kill points (" + std::to_string(exact)
                          + " end exactly as the uninterrupted run, " + std::to_string(unrun)
                          + " without the one program killed at its start); at most " + std::to_string(mostReruns)
                          + " run(s) after a kill; points by change:";
    for (const auto& item : byFunction)
        summary += " " + Narrow(item.first) + " " + std::to_string(item.second);
    std::printf("%s\n", summary.c_str());
    RecordProperty("summary", summary);
}

} // namespace
