/*
 * Checks the path text helpers against tables of literal paths, and the folder lookups against the
 * running system. A table row pairs one input with the exact result expected for it, so the rows
 * together spell out how odd shapes such as an empty text or a lone backslash are treated. The
 * folder test depends on its surroundings: it expects a 32-bit program named
 * support_path_tests.exe and fixed places for the programs folder and the public desktop.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "PathHelpers.h"
#include "TextHelpers.h"

namespace {
// Failure messages are narrow text, so the wide paths are converted before they are streamed.
std::string N(const std::wstring& s)
{
    return ToUtf8(s);
}
} // namespace

// The folder ends in a backslash even where the path has none: "b.tar.gz" gives the folder
// "b.tar.gz\". The extension is what follows the last dot of the whole path, so "C:\v1.2\file"
// gives "2\file", while the title is taken from the name alone and stays "file".
TEST(PathText, SplitsPaths)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* extension;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\A\\b.txt", L"C:\\A\\", L"b.txt", L"txt", L"b"},
        {L"C:\\v1.2\\file", L"C:\\v1.2\\", L"file", L"2\\file", L"file"},
        {L"b.tar.gz", L"b.tar.gz\\", L"b.tar.gz", L"gz", L"b.tar"},
        {L"C:\\A\\", L"C:\\A\\", L"", L"", L""},
        {L"C:\\A\\.keep", L"C:\\A\\", L".keep", L"keep", L".keep"},
        {L"", L"\\", L"", L"", L""},
        {L"\\", L"\\", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(N(c.path));
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
        EXPECT_EQ(FileTitleOf(c.path), c.title);
    }
}

// The new extension brings its own dot, and an empty one strips the old: "a.b.c" becomes "a.b".
// Without an extension to replace, the new one is appended.
TEST(PathText, ReplacesTheLastExtension)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* extension;
        const wchar_t* result;
    } cases[] = {
        {L"C:\\X\\Uninstall.exe", L".isu", L"C:\\X\\Uninstall.isu"},
        {L"Uninstall", L".isu", L"Uninstall.isu"},
        {L".isu", L".ini", L".isu.ini"}, // a leading dot only is not an extension
        {L"a.b.c", L"", L"a.b"},
        {L"", L".isu", L".isu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceExtension(c.path, c.extension), c.result) << N(c.path);
}

// Adding to a path that ends in a backslash changes nothing, and a drive root keeps its backslash
// and is its own parent. An empty path stays empty here, whereas FolderOf turns it into "\".
TEST(PathText, BackslashesAndParents)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* added;
        const wchar_t* removed;
        const wchar_t* parent;
    } cases[] = {
        {L"C:\\A", L"C:\\A\\", L"C:\\A", L"C:\\"}, {L"C:\\A\\B\\", L"C:\\A\\B\\", L"C:\\A\\B", L"C:\\A"},
        {L"C:\\", L"C:\\", L"C:\\", L"C:\\"},      {L"", L"", L"", L""},
        {L"name", L"name\\", L"name", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(N(c.path));
        EXPECT_EQ(AddBackslash(c.path), c.added);
        EXPECT_EQ(RemoveBackslash(c.path), c.removed);
        EXPECT_EQ(ParentOf(c.path), c.parent);
    }
}

TEST(PathText, LongAndOddPathsComeBackSafely)
{
    // 3 + 256 = 259 characters, which with the NUL fill a buffer of MAX_PATH (260) exactly.
    const std::wstring at259 = L"C:\\" + std::wstring(256, L'a');
    const std::wstring at260 = L"C:\\" + std::wstring(256, L'a') + L"\\";
    const std::wstring at300 = L"C:\\" + std::wstring(150, L'a') + L"\\" + std::wstring(146, L'b');
    const std::wstring huge(5000, L'\\');
    // From 260 characters up, the three helpers hand the text back unchanged, so even the final
    // backslash of at260 is not removed.
    for (const std::wstring& p : {at260, at300, huge}) {
        EXPECT_EQ(AddBackslash(p), p);
        EXPECT_EQ(RemoveBackslash(p), p);
        EXPECT_EQ(ParentOf(p), p);
    }
    // One below the limit: the backslash makes exactly 260 characters, or the shell
    // declines it; either way nothing is cut or overrun.
    const std::wstring added = AddBackslash(at259);
    EXPECT_TRUE(added == at259 || added == at259 + L"\\") << added.size();
    EXPECT_EQ(ParentOf(at259), L"C:\\");
    // The results are ignored on purpose: for these inputs the calls only have to return.
    for (const wchar_t* p : {L"\\\\\\\\", L"////", L"\\", L"."}) {
        SCOPED_TRACE(N(p));
        AddBackslash(p);
        RemoveBackslash(p);
        ParentOf(p);
        FolderOf(p);
        FileTitleOf(p);
    }
}

TEST(Folders, WellKnownFoldersOfTheRunningSystem)
{
    const std::wstring temp = TempFolder();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), L'\\');
    EXPECT_EQ(TempFolder(), temp);
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit alone would also pass for a
    // missing folder.
    DWORD attributes = GetFileAttributesW(temp.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));

    // A 32-bit program's programs folder is the x86 one.
    const std::wstring programs = ProgramFilesFolder();
    EXPECT_TRUE(EqualsIgnoringCase(programs, L"C:\\Program Files (x86)\\")) << N(programs);

    // Unlike the temp and programs folders, the desktop comes without a final backslash.
    EXPECT_TRUE(EqualsIgnoringCase(DesktopFolder(), L"C:\\users\\Public\\Desktop")) << N(DesktopFolder());

    const std::wstring exe = ExecutablePath();
    EXPECT_TRUE(EqualsIgnoringCase(FileNameOf(exe), L"support_path_tests.exe")) << N(exe);
    EXPECT_EQ(ExecutableFolder(), FolderOf(exe));
    EXPECT_EQ(SpecialFolder(0x7fff), L"") << "an unknown folder id gives empty";
}

// A drive needs a letter, a colon and a backslash, in that order. Two backslashes count only when
// something follows them, so "\\" alone is refused.
TEST(PathText, OnlyADriveLetterWithABackslashOrAUncNameIsAbsolute)
{
    struct Case {
        const wchar_t* path;
        bool absolute;
    } cases[] = {
        {L"C:\\Program Files\\a.dll", true},
        {L"d:\\x", true},
        {L"C:\\", true},
        {L"\\\\server\\share\\a.dll", true},
        {L"\\\\?\\C:\\a.dll", true},
        {L"msvcp100.dll", false},
        {L"sub\\a.txt", false},
        {L".\\b.txt", false},
        {L"..\\b.txt", false},
        {L"C:b.txt", false},  // relative to drive C's working folder
        {L"\\b.txt", false},  // relative to the working drive
        {L"C:/a.dll", false}, // not as the installer writes paths
        {L"1:\\a.dll", false},
        {L"", false},
        {L"\\\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << N(c.path);
}
