// The self-removal batch under a Chinese locale (ANSI and OEM code page 936), where
// a non-ASCII path can be written in the code page itself when there is no short
// name to fall back on.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "BatchRun.h"
#include "OvSelfRemovalBatch.h"
#include "ScratchFiles.h"

namespace {

using Batch = OvSelfRemovalBatch;

TEST(SelfRemovalBatchChinese, CodePageBytesNameTheSameFiles)
{
    ASSERT_EQ(GetACP(), 936u);
    ASSERT_EQ(GetOEMCP(), 936u);
    const std::wstring scratch = testfiles::MakeScratchFolder(L"batch936");
    const std::wstring folder = scratch + L"50% \u5378\u8f7d %PATH%\\";
    const std::wstring decoy = scratch + L"50 \u5378\u8f7d\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    CreateDirectoryW(decoy.c_str(), nullptr);
    ASSERT_TRUE(testfiles::WriteBytes(folder + L"Uninstall.exe", "MZ"));
    ASSERT_TRUE(testfiles::WriteBytes(decoy + L"Uninstall.exe", "MZ"));

    const auto name = Batch::PathForInterpreter(folder, Batch::ShortNames::kIgnore);
    ASSERT_TRUE(name.has_value());
    // GBK bytes of the two characters, "%" doubled.
    EXPECT_NE(name->find("50%% \xd0\xb6\xd4\xd8 %%PATH%%\\"), std::string::npos) << *name;

    const std::wstring batch = scratch + L"remove.bat";
    ASSERT_TRUE(Batch(folder + L"Uninstall.exe", folder, 3, Batch::ShortNames::kIgnore).Write(batch));
    EXPECT_NE(batchrun::RunHidden(batch), -1);
    EXPECT_FALSE(testfiles::Exists(folder + L"Uninstall.exe"));
    EXPECT_FALSE(testfiles::Exists(folder));
    EXPECT_FALSE(testfiles::Exists(batch));
    EXPECT_TRUE(testfiles::Exists(decoy + L"Uninstall.exe"));
    testfiles::RemoveTree(scratch);
}

// The whole removal from a probe, with temporary folders a Chinese user may have.
TEST(SelfRemovalBatchChinese, AnyTemporaryFolderStillRunsTheBatch)
{
    ASSERT_EQ(GetACP(), 936u);
    const std::wstring names[] = {L"\u4e34\u65f6", L"\u4e34\u65f6 %PATH% (1)", L"\u5f20\u4e09&\u674e\u56db!^"};
    for (const std::wstring& name : names) {
        const std::wstring scratch = testfiles::MakeScratchFolder(L"awkwardtemp936");
        const std::wstring temp = scratch + name + L"\\";
        const std::wstring folder = scratch + L"\u5378\u8f7d 50%\\";
        ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const batchrun::ProbeRemoval removal = batchrun::RemoveProbe(folder, temp);
        EXPECT_EQ(removal.exitCode, 0);
        EXPECT_TRUE(removal.programGone);
        EXPECT_TRUE(removal.batchGone);
        testfiles::RemoveTree(scratch);
    }
}

} // namespace
