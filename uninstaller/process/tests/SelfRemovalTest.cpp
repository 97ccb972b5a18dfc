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

std::set<std::wstring> BatchesInTemp()
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((TempFolder() + L"{*}.bat").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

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
        const std::wstring exe = folder + L"Uninstall.exe";
        ASSERT_TRUE(CopyFileW((ExecutableFolder() + L"selfremoval_probe.exe").c_str(), exe.c_str(), FALSE)) << c.label;
        // Read-only must not stop the batch's delete.
        SetFileAttributesW(exe.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        const std::wstring sibling = scratch + L"sibling.txt";
        testfiles::WriteBytes(sibling, "stays");
        const std::set<std::wstring> before = BatchesInTemp();

        EXPECT_EQ(batchrun::WaitAndClose(batchrun::Start(L"\"" + exe + L"\"")), 0) << c.label;
        EXPECT_TRUE(batchrun::WaitUntilGone(folder, 60000)) << c.label << ": " << ToUtf8(folder);
        EXPECT_FALSE(testfiles::Exists(exe)) << c.label;
        EXPECT_TRUE(testfiles::Exists(sibling)) << c.label;
        // The batch deletes itself last; give it the moment after the folder went.
        for (int i = 0; i < 100 && BatchesInTemp() != before; ++i)
            Sleep(100);
        EXPECT_EQ(BatchesInTemp(), before) << c.label << ": the batch is gone";
        testfiles::RemoveTree(scratch);
    }
}

} // namespace
