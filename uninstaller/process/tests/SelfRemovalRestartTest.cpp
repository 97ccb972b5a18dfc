// When the batch cannot name the program safely (here: a Chinese folder under code
// page 1252 on a volume without short names), the program and its folder are left
// to the next restart instead of staying for good.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BatchRun.h"
#include "OvSelfRemoval.h"
#include "RestartDeletions.h"
#include "ScratchFiles.h"
#include "TestFiles.h"

namespace {

using ShortNames = OvSelfRemoval::ShortNames;

long IndexOf(const std::vector<std::wstring>& items, const std::wstring& item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<long>(found - items.begin());
}

TEST(SelfRemovalAtRestart, WithoutASafeNameTheProgramAndItsEmptiedFolderGoAtRestart)
{
    ASSERT_EQ(GetACP(), 1252u) << "this test runs under a Western locale";
    struct Case {
        const char* label;
        bool keepsAFile;
    } cases[] = {{"emptied folder", false}, {"folder still holding a file", true}};
    for (const Case& c : cases) {
        const std::wstring scratch = testfiles::MakeScratchFolder(L"atrestart");
        const std::wstring folder = scratch + L"\u5378\u8f7d\\";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring exe = folder + L"Uninstall.exe";
        if (c.keepsAFile)
            testfiles::WriteBytes(folder + L"kept.dat", "kept");
        // A batch, had one been started, would have taken the program within a second.
        const batchrun::ProbeRemoval removal = batchrun::RemoveProbe(folder, L"", L"no-short-names", 0, 2000);
        EXPECT_EQ(removal.exitCode, 4) << c.label << ": left to the restart";
        EXPECT_TRUE(testfiles::Exists(exe)) << c.label << ": no batch deleted it";
        EXPECT_TRUE(removal.batchGone) << c.label << ": no batch was written";
        EXPECT_TRUE(OvSelfRemoval::RemovesAtRestart(exe, folder, ShortNames::kIgnore)) << c.label;
        EXPECT_FALSE(OvSelfRemoval::RemovesAtRestart(exe, folder, ShortNames::kUse)) << c.label;

        const std::vector<std::wstring> pending = PendingDeletions();
        const long file = IndexOf(pending, L"\\??\\" + exe);
        const long emptied = IndexOf(pending, L"\\??\\" + folder.substr(0, folder.size() - 1));
        EXPECT_GE(file, 0) << c.label << "\n" << Joined(pending);
        EXPECT_GT(emptied, file) << c.label << ": the folder after its file\n" << Joined(pending);

        ASSERT_EQ(RestartSession(), 0);
        EXPECT_FALSE(testfiles::Exists(exe)) << c.label;
        EXPECT_EQ(testfiles::Exists(folder), c.keepsAFile) << c.label;
        if (c.keepsAFile) {
            EXPECT_TRUE(testfiles::Exists(folder + L"kept.dat"));
        }
        testfiles::RemoveTree(scratch);
    }
}

// A program placed directly in a folder of the shell's: only the program is left to
// the restart, never the folder, however empty it is then.
TEST(SelfRemovalAtRestart, AKnownFolderIsNeverRegistered)
{
    ASSERT_EQ(GetACP(), 1252u) << "this test runs under a Western locale";
    wchar_t documents[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, documents), S_OK);
    const std::wstring folder = std::wstring(documents) + L"\\";
    const std::wstring exe = folder + L"\u5378\u8f7d" + std::to_wstring(GetCurrentProcessId()) + L".exe";
    ASSERT_TRUE(CopyFileW((TestProgramFolder() + L"selfremoval_probe.exe").c_str(), exe.c_str(), FALSE));

    EXPECT_EQ(batchrun::WaitAndClose(batchrun::Start(L"\"" + exe + L"\" no-short-names")), 4);
    const std::vector<std::wstring> pending = PendingDeletions();
    EXPECT_GE(IndexOf(pending, L"\\??\\" + exe), 0) << Joined(pending);
    EXPECT_EQ(IndexOf(pending, L"\\??\\" + folder.substr(0, folder.size() - 1)), -1) << Joined(pending);

    ASSERT_EQ(RestartSession(), 0);
    EXPECT_FALSE(testfiles::Exists(exe));
    EXPECT_TRUE(testfiles::Exists(folder));
    CreateDirectoryW(documents, nullptr); // put back for the other tests, should it have gone
}

} // namespace
