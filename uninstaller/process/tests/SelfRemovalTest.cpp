// The whole self-removal from a process of its own: a probe copied into a product
// folder starts its batch through the shell, as the uninstaller does, and ends.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "BatchRun.h"
#include "OvSelfRemoval.h"
#include "PathHelpers.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

namespace {

TEST(SelfRemoval, FromVistaOnTheBatchIsStartedWithRunas)
{
    EXPECT_STREQ(OvSelfRemoval::LaunchVerb(), L"runas") << "Wine reports a version above 5";
}

TEST(SelfRemoval, TheEndedProcessLeavesNeitherItsExecutableNorItsFolder)
{
    struct Case {
        const char* label;
        std::wstring folderName;
    } cases[] = {
        {"plain", L"Plain App"},
        {"percent and chinese", L"50% \u5378\u8f7d %PATH% \u6d4b\u8bd5"},
    };
    for (const Case& c : cases) {
        const std::wstring scratch = testfiles::MakeScratchFolder(L"selfremoval");
        const std::wstring folder = scratch + c.folderName + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << c.label;
        const std::wstring sibling = scratch + L"sibling.txt";
        testfiles::WriteBytes(sibling, "stays");
        const std::set<std::wstring> before = batchrun::BatchesIn(TempFolder());

        // Read-only and hidden must not stop the batch's delete.
        const batchrun::ProbeRemoval removal =
            batchrun::RemoveProbe(folder, L"", L"", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        EXPECT_EQ(removal.exitCode, 0) << c.label;
        EXPECT_TRUE(removal.programGone) << c.label << ": " << ToUtf8(folder);
        EXPECT_TRUE(removal.batchGone) << c.label;
        EXPECT_TRUE(testfiles::Exists(sibling)) << c.label;
        for (int i = 0; i < 100 && batchrun::BatchesIn(TempFolder()) != before; ++i)
            Sleep(100);
        EXPECT_EQ(batchrun::BatchesIn(TempFolder()), before) << c.label << ": the batch is gone";
        testfiles::RemoveTree(scratch);
    }
}

// The temporary folder the batch is written into may hold anything a user name or a
// TEMP setting can: the interpreter must still start that batch and no other.
TEST(SelfRemoval, AnyTemporaryFolderStillRunsTheBatch)
{
    const std::wstring names[] = {
        L"with spaces", L"%PATH%", L"100% %OS% done", L"a&b",
        L"x^y",         L"wow!",   L"(x86) (1)",      L"\u4e34\u65f6 \u6587\u4ef6",
    };
    for (const std::wstring& name : names) {
        const std::wstring scratch = testfiles::MakeScratchFolder(L"awkwardtemp");
        const std::wstring temp = scratch + name + L"\\";
        ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr)) << ToUtf8(name);
        const std::wstring folder = scratch + L"App\\";
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring sibling = scratch + L"sibling.txt";
        testfiles::WriteBytes(sibling, "stays");

        const batchrun::ProbeRemoval removal = batchrun::RemoveProbe(folder, temp);
        EXPECT_EQ(removal.exitCode, 0) << ToUtf8(name);
        EXPECT_TRUE(removal.programGone) << ToUtf8(name) << ": the program and its folder go";
        EXPECT_TRUE(removal.batchGone) << ToUtf8(name);
        EXPECT_TRUE(testfiles::Exists(sibling)) << ToUtf8(name);
        testfiles::RemoveTree(scratch);
    }
}

} // namespace
