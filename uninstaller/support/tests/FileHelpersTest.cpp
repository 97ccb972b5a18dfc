// File helpers against Wine's real file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FileHelpers.h"
#include "OvInstallLog.h"
#include "PathHelpers.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

using testfiles::Exists;
using testfiles::IsFolder;

namespace {

std::string N(const std::wstring& s)
{
    return ToUtf8(s);
}

class Scratch : public ::testing::Test {
protected:
    void SetUp() override { root_ = testfiles::MakeScratchFolder(L"files"); }
    void TearDown() override { testfiles::RemoveTree(root_); }
    std::wstring Make(const std::wstring& relative)
    {
        std::wstring path = root_ + relative;
        EXPECT_TRUE(CreateFolderTree(ParentOf(path))) << N(path);
        EXPECT_TRUE(testfiles::WriteBytes(path, "x")) << N(path);
        return path;
    }
    std::wstring root_;
};

// Holds a file open without sharing, as a running program would.
struct HeldOpen {
    explicit HeldOpen(const std::wstring& path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {}
    ~HeldOpen()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    HANDLE handle;
};

} // namespace

TEST_F(Scratch, FileExistsOnlyForFiles)
{
    const std::wstring file = Make(L"a\\f.txt");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(root_ + L"a"));
    EXPECT_FALSE(FileExists(root_ + L"a\\missing.txt"));
    EXPECT_FALSE(FileExists(L""));
}

TEST_F(Scratch, IsFolderEmptyIgnoresNamesStartingWithADot)
{
    struct Case {
        std::vector<const wchar_t*> files;
        bool empty;
    } cases[] = {
        {{}, true},
        {{L".keep"}, true},
        {{L".keep", L".config"}, true},
        {{L".keep", L"a.txt"}, false},
        {{L"sub\\.keep"}, false}, // a folder is an entry
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring folder = root_ + L"case" + std::to_wstring(n++);
        CreateFolderTree(folder);
        for (const wchar_t* f : c.files)
            Make(folder.substr(root_.size()) + L"\\" + f);
        EXPECT_EQ(IsFolderEmpty(folder), c.empty) << N(folder);
        EXPECT_EQ(IsFolderEmpty(folder + L"\\"), c.empty) << N(folder);
    }
    // A listing that fails (here: no such folder) tells nothing about what is there.
    EXPECT_FALSE(IsFolderEmpty(root_ + L"does-not-exist"));
}

TEST_F(Scratch, IsFileLockedForHeldFilesAndFolders)
{
    const std::wstring file = Make(L"locked.dll");
    EXPECT_FALSE(IsFileLocked(file));
    {
        HeldOpen held(file);
        ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(IsFileLocked(file));
    }
    EXPECT_FALSE(IsFileLocked(file)) << "free again once closed";
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(IsFileLocked(file)) << "a read-only file is made normal first";
    EXPECT_TRUE(IsFileLocked(RemoveBackslash(root_))) << "a folder cannot be opened as a file";
    EXPECT_FALSE(IsFileLocked(root_ + L"missing.dll"));
}

TEST_F(Scratch, DeleteFileAndPruneRemovesEmptiedFoldersUpToTheFirstNonEmptyOne)
{
    const std::wstring link = Make(L"P\\A\\B\\x.lnk");
    Make(L"P\\other.txt");
    EXPECT_TRUE(DeleteFileAndPrune(link));
    EXPECT_FALSE(Exists(link));
    EXPECT_FALSE(Exists(root_ + L"P\\A\\B"));
    EXPECT_FALSE(Exists(root_ + L"P\\A"));
    EXPECT_TRUE(IsFolder(root_ + L"P"));
    EXPECT_TRUE(Exists(root_ + L"P\\other.txt"));
}

TEST_F(Scratch, DeleteFileAndPruneTreatsDotNamesAsAbsentAndKeepsBusyFolders)
{
    const std::wstring file = Make(L"P\\A\\f.txt");
    Make(L"P\\A\\.keep"); // does not keep A
    Make(L"P\\B\\g.txt"); // keeps P
    EXPECT_TRUE(DeleteFileAndPrune(file));
    // A's ".keep" makes the removal fail: the loop logs and goes on to the parent,
    // which still holds B.
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Exists(root_ + L"P\\A\\.keep"));
    EXPECT_TRUE(IsFolder(root_ + L"P\\B"));
    const std::string log = testfiles::ReadBytes(OvInstallLog::Instance()->FileName());
    EXPECT_NE(log.find("<x> deleteDirError:" + N(root_) + "P\\A\\+Code:145"), std::string::npos) << log;
}

// An install under Apps\X where Apps is a link (a junction or a directory link on
// Windows): once X is empty the walk must stop at Apps, whatever its target holds,
// and neither the link nor its target may go.
TEST_F(Scratch, PruningStopsAtAFolderThatIsALinkAndKeepsItsTarget)
{
    CreateFolderTree(root_ + L"Real");
    ASSERT_TRUE(testfiles::MakeFolderLink(root_ + L"Apps", root_ + L"Real"));
    const std::wstring file = Make(L"Apps\\X\\app.dll");
    ASSERT_TRUE(Exists(root_ + L"Real\\X\\app.dll")) << "the file lies in the link's target";
    const std::size_t logBefore = testfiles::ReadBytes(OvInstallLog::Instance()->FileName()).size();

    EXPECT_TRUE(DeleteFileAndPrune(file));
    EXPECT_FALSE(Exists(root_ + L"Real\\X")) << "the product's own folder still goes";
    EXPECT_TRUE(IsFolder(root_ + L"Real")) << "the link's target stays";
    EXPECT_TRUE(IsFolder(root_ + L"Apps")) << "the link stays";

    // Named as a folder of its own, as a "CreateFolder" entry would: still kept.
    RemoveEmptyFolders(root_ + L"Apps");
    RemoveEmptyFolders(root_ + L"Apps\\");
    EXPECT_TRUE(IsFolder(root_ + L"Real"));
    EXPECT_TRUE(IsFolder(root_ + L"Apps"));
    EXPECT_TRUE(IsFolder(root_)) << "the walk ended at the link";
    const std::string log = testfiles::ReadBytes(OvInstallLog::Instance()->FileName()).substr(logBefore);
    EXPECT_EQ(log.find("deleteDirError"), std::string::npos) << log;
    RemoveDirectoryW((root_ + L"Apps").c_str());
}

// A file already gone, as after a kill between its deletion and its folders': success,
// and the folders it left empty still go.
TEST_F(Scratch, DeleteFileAndPruneOfAMissingFileIsSuccessAndStillPrunes)
{
    CreateFolderTree(root_ + L"kept\\empty");
    Make(L"kept\\other.txt");
    EXPECT_TRUE(DeleteFileAndPrune(root_ + L"kept\\empty\\missing.txt"));
    EXPECT_FALSE(Exists(root_ + L"kept\\empty"));
    EXPECT_TRUE(IsFolder(root_ + L"kept"));
    EXPECT_TRUE(DeleteFileAndPrune(L""));
}

TEST_F(Scratch, DeleteExistingFileLeavesAFolderOfThatNameAloneWithoutAnError)
{
    CreateFolderTree(root_ + L"named\\sub");
    const std::size_t logBefore = testfiles::ReadBytes(OvInstallLog::Instance()->FileName()).size();
    bool deleted = true;
    EXPECT_TRUE(DeleteExistingFile(root_ + L"named", &deleted));
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(IsFolder(root_ + L"named\\sub"));
    const std::string log = testfiles::ReadBytes(OvInstallLog::Instance()->FileName()).substr(logBefore);
    EXPECT_EQ(log.find("deleteFileError"), std::string::npos) << log;
}

TEST_F(Scratch, DeleteFileAndPruneOfAHeldFileFailsAndLogsIt)
{
    const std::wstring file = Make(L"busy\\held.dll");
    HeldOpen held(file);
    ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileAndPrune(file));
    EXPECT_TRUE(Exists(file));
    const std::string log = testfiles::ReadBytes(OvInstallLog::Instance()->FileName());
    EXPECT_NE(log.find("<x> deleteFileError:" + N(file) + "+Code:32"), std::string::npos) << log;
}

TEST_F(Scratch, RemoveEmptyFoldersGoesUpWhileEmptyAndStopsAtTheFirstBusyFolder)
{
    struct Case {
        const char* label;
        std::vector<const wchar_t*> files; // laid out below the scratch folder first
        std::vector<const wchar_t*> folders;
        const wchar_t* start;
        std::vector<const wchar_t*> gone;
        std::vector<const wchar_t*> kept;
    } cases[] = {
        {"an empty chain goes up to the folder holding something",
         {L"P\\keep.txt"},
         {L"P\\A\\B\\C"},
         L"P\\A\\B\\C\\",
         {L"P\\A\\B\\C", L"P\\A\\B", L"P\\A"},
         {L"P"}},
        {"given without a backslash", {L"P\\keep.txt"}, {L"P\\A"}, L"P\\A", {L"P\\A"}, {L"P"}},
        {"a folder holding a file stays, and so do its parents", {L"P\\A\\f.txt"}, {}, L"P\\A\\", {}, {L"P\\A", L"P"}},
        {"a missing folder: nothing happens", {L"P\\keep.txt"}, {L"P\\A"}, L"P\\missing\\", {}, {L"P\\A", L"P"}},
        {"a file named as the folder: nothing happens", {L"P\\f.txt"}, {}, L"P\\f.txt", {}, {L"P\\f.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::wstring base = root_ + L"case\\";
        for (const wchar_t* file : c.files)
            Make(std::wstring(L"case\\") + file);
        for (const wchar_t* folder : c.folders)
            ASSERT_TRUE(CreateFolderTree(base + folder));
        RemoveEmptyFolders(base + c.start);
        for (const wchar_t* path : c.gone)
            EXPECT_FALSE(Exists(base + path)) << N(path);
        for (const wchar_t* path : c.kept)
            EXPECT_TRUE(Exists(base + path)) << N(path);
        testfiles::RemoveTree(base);
    }
    RemoveEmptyFolders(L"");
    RemoveEmptyFolders(L"\\\\");
}

TEST(DesktopPruning, TheDesktopFolderIsNeverRemoved)
{
    const std::wstring desktop = DesktopFolder();
    ASSERT_FALSE(desktop.empty());
    ASSERT_TRUE(CreateFolderTree(desktop));
    const std::wstring tag = std::to_wstring(GetCurrentProcessId());
    struct Case {
        std::wstring file;
        std::wstring removedFolder;
    } cases[] = {
        {AddBackslash(desktop) + L"ovtest-" + tag + L".lnk", L""},
        {AddBackslash(desktop) + L"ovtest-" + tag + L"\\inner\\x.lnk", AddBackslash(desktop) + L"ovtest-" + tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(N(c.file));
        ASSERT_TRUE(CreateFolderTree(ParentOf(c.file)));
        ASSERT_TRUE(testfiles::WriteBytes(c.file, "x"));
        EXPECT_TRUE(DeleteFileAndPrune(c.file));
        EXPECT_FALSE(Exists(c.file));
        if (!c.removedFolder.empty()) {
            EXPECT_FALSE(Exists(c.removedFolder));
        }
        EXPECT_TRUE(IsFolder(desktop));
    }
    // Handed over directly (a "CreateFolder" entry naming it), the emptied desktop stays too.
    RemoveEmptyFolders(desktop);
    RemoveEmptyFolders(AddBackslash(desktop));
    EXPECT_TRUE(IsFolder(desktop));
}

TEST_F(Scratch, CreateFolderTreeBuildsNestedFolders)
{
    const std::wstring deep = root_ + L"n1\\n2\\n3";
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(IsFolder(deep));
    EXPECT_TRUE(CreateFolderTree(deep + L"\\")) << "an existing folder is success";
    EXPECT_TRUE(CreateFolderTree(L"C:\\"));
}

TEST_F(Scratch, CreateFolderTreeFailsCleanlyOnImpossiblePaths)
{
    const std::wstring file = Make(L"plain.txt");
    const std::wstring longPath = root_ + std::wstring(300, L'd');
    const std::wstring deepLong = root_ + std::wstring(200, L'e') + L"\\" + std::wstring(100, L'f');
    struct Case {
        std::wstring folder;
    } cases[] = {
        {file + L"\\sub"},      // below a file
        {L"Q:\\no drive\\sub"}, // a drive that does not exist
        {longPath},             // 260 characters and more
        {deepLong},
        {L""},
        {L"relative-name-only"}, // no parent to build from
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CreateFolderTree(c.folder)) << N(c.folder);
        EXPECT_FALSE(IsFolder(c.folder)) << N(c.folder);
    }
    const std::string log = testfiles::ReadBytes(OvInstallLog::Instance()->FileName());
    EXPECT_NE(log.find("<x> CreateDirError:" + N(file) + "\\sub+Code:"), std::string::npos) << log;
}

TEST(BadPaths, NoHelperCrashesOnEmptySeparatorOnlyOrLongPaths)
{
    const std::wstring paths[] = {
        L"",
        L"\\",
        L"\\\\\\\\",
        L"/",
        L"////",
        L"C:",
        L"?*",
        L"C:\\" + std::wstring(257, L'x'), // exactly 260
        L"C:\\" + std::wstring(400, L'x'),
        std::wstring(2000, L'\\'),
    };
    for (const std::wstring& p : paths) {
        SCOPED_TRACE(N(p.substr(0, 40)) + " length " + std::to_string(p.size()));
        FileExists(p);
        IsFolderEmpty(p);
        IsFileLocked(p);
        if (p.size() >= MAX_PATH || p.empty()) {
            EXPECT_TRUE(DeleteFileAndPrune(p));
            EXPECT_FALSE(CreateFolderTree(p) && !IsFolder(p));
        }
    }
}

// Odd paths resolved against the current folder, wildcards included: whatever the
// helpers answer, the files around them stay.
TEST_F(Scratch, SeparatorOnlyAndWildcardPathsLoseNothing)
{
    const std::wstring keep = Make(L"keep.txt");
    const std::wstring inner = Make(L"sub\\inner.txt");
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(root_.c_str()));
    const wchar_t* paths[] = {L"\\",    L"\\\\\\\\", L"/",     L"////",           L".", L"..", L"*", L"*.*", L"?*",
                              L"*.txt", L"sub\\*",   L"sub\\", L"sub\\?????.txt", L"C:"};
    for (const wchar_t* p : paths) {
        SCOPED_TRACE(N(p));
        DeleteFileAndPrune(p);
        CreateFolderTree(p);
        IsFolderEmpty(p);
        IsFileLocked(p);
        EXPECT_TRUE(Exists(keep));
        EXPECT_TRUE(Exists(inner));
    }
    SetCurrentDirectoryW(previous);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const std::wstring scratch = testfiles::MakeScratchFolder(L"fileslog");
    SetEnvironmentVariableW(L"TMP", scratch.c_str());
    SetEnvironmentVariableW(L"TEMP", scratch.c_str());
    // The failure lines go to a log of this process's own.
    OvInstallLog::Instance()->Open();
    const int rc = RUN_ALL_TESTS();
    testfiles::RemoveTree(scratch);
    return rc;
}
