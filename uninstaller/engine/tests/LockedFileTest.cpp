// Files in use during the file step: what Windows lets be renamed is moved aside
// and deleted at the next restart (Wine's "wineboot -r"); what is held open
// without sharing stays, and the log says so.
#include "ComponentRun.h"
#include "FileHelpers.h"
#include "HelperProcess.h"
#include "LockedFiles.h"
#include "PathHelpers.h"
#include "RegistryProbe.h"
#include "RestartDeletions.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
}

TEST(LockedFiles, InUseFilesAreMovedAsideAndGoAtRestartAHeldOneStays)
{
    ComponentRun run;
    const std::wstring app = run.Folder() + L"App\\";
    const std::wstring dllA = app + L"A\\Engine.dll";
    const std::wstring dllB = app + L"B\\Engine.dll";
    const std::wstring tool = app + L"Tool.exe";
    const std::wstring held = app + L"held.dat";
    ASSERT_TRUE(CreateFolderTree(app + L"A"));
    ASSERT_TRUE(CreateFolderTree(app + L"B"));
    ASSERT_TRUE(CopyFileW((TestProgramFolder() + L"ov_test_library.dll").c_str(), dllA.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((TestProgramFolder() + L"ov_test_library.dll").c_str(), dllB.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(HelperProcess::DefaultProgram().c_str(), tool.c_str(), FALSE));
    WriteUtf8File(held, L"data");

    const std::wstring scratch = TempFolder() + LockedFilesFolderName() + L"\\";
    std::vector<std::wstring> targets = {scratch + L"~Engine1.dll", scratch + L"~Engine2.dll"};
    {
        HelperProcess loadsA(L"load", dllA);
        HelperProcess loadsB(L"load", dllB);
        HelperProcess running(L"wait", L"", tool);
        HelperProcess holds(L"hold", held);
        ASSERT_TRUE(loadsA.Started() && loadsB.Started() && running.Started() && holds.Started());

        // Record order A, B, Tool, held: handled last first, so the held file first
        // and B's DLL before A's.
        const ComponentRun::Result result =
            run.Run({dllA + L"=FileCopy", dllB + L"=FileCopy", tool + L"=FileCopy", held + L"=FileCopy"});
        EXPECT_EQ(result.steps, 4);
        EXPECT_FALSE(Exists(dllA));
        EXPECT_FALSE(Exists(dllB));
        EXPECT_FALSE(Exists(tool));
        EXPECT_TRUE(Exists(held)) << "held without sharing: neither deleted nor moved";
        EXPECT_TRUE(Contains(result.log, L"<x> deleteFileError:" + held + L"+Code:32")) << Joined(result.log);
        EXPECT_TRUE(Contains(result.log, L"<x> deleteFileError:" + dllB + L"+Code:5")) << Joined(result.log);
        // B's DLL was handled first, so it took the first counter.
        EXPECT_TRUE(Exists(scratch + L"~Engine1.dll"));
        EXPECT_TRUE(Exists(scratch + L"~Engine2.dll"));
        // Wine, unlike Windows, lets a running program's executable be deleted: it
        // goes at once instead of being moved aside.
        EXPECT_FALSE(Contains(result.log, L"deleteFileError:" + tool));
        EXPECT_FALSE(Exists(scratch + L"~Tool1.exe"));
        // What the user is told goes at the restart: the files moved, by their own names.
        const std::vector<std::wstring> moved = FilesMovedAsideForRestart();
        EXPECT_EQ(moved, (std::vector<std::wstring>{dllB, dllA})) << Joined(moved);

        const std::vector<std::wstring> pending = PendingDeletions();
        for (const std::wstring& path : std::vector<std::wstring>{targets[0], targets[1], RemoveBackslash(scratch)})
            EXPECT_TRUE(Contains(pending, path)) << Narrow(path) << "\n" << Joined(pending);
        // The folder's last registration comes after every file moved into it.
        std::size_t lastFile = 0, lastFolder = 0;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (pending[i].find(scratch) != std::wstring::npos)
                lastFile = i;
            if (pending[i].size() >= RemoveBackslash(scratch).size()
                && pending[i].compare(pending[i].size() - RemoveBackslash(scratch).size(), std::wstring::npos,
                                      RemoveBackslash(scratch))
                       == 0)
                lastFolder = i;
        }
        EXPECT_GT(lastFolder, lastFile);
    }
    // Every holder has ended; now the restart.
    ASSERT_EQ(RestartSession(), 0);
    for (const std::wstring& path : targets)
        EXPECT_FALSE(Exists(path)) << Narrow(path);
    EXPECT_FALSE(Exists(scratch)) << "the scratch folder went after its files";
    EXPECT_TRUE(Exists(held));
}

TEST(LockedFiles, OnAnotherDriveTheScratchFolderLiesBesideTheFilesFolder)
{
    // Z: is the host's root in Wine: a drive other than the temporary folder's.
    const std::wstring base = L"Z:\\tmp\\" + UniqueName(L"ovlocked") + L"\\";
    const std::wstring dll = base + L"App\\Lib\\Engine.dll";
    ASSERT_TRUE(CreateFolderTree(base + L"App\\Lib"));
    ASSERT_TRUE(CopyFileW((TestProgramFolder() + L"ov_test_library.dll").c_str(), dll.c_str(), FALSE));
    {
        HelperProcess loads(L"load", dll);
        ASSERT_TRUE(MoveLockedFileAside(dll));
    }
    const std::wstring moved = base + L"App\\" + LockedFilesFolderName() + L"\\~Engine1.dll";
    EXPECT_TRUE(Exists(moved)) << Narrow(moved);
    EXPECT_FALSE(Exists(dll));
    DeleteFileW(moved.c_str());
    RemoveEmptyFolders(base + L"App\\" + LockedFilesFolderName());
    RemoveEmptyFolders(base + L"App\\Lib");
    EXPECT_FALSE(Exists(base));
}

} // namespace
