// The system's and the shell's folders as a Wine prefix lays them out (WoW64, the
// 32-bit view): each of them and every folder above one is known, in any spelling;
// folders below them or beside them are not.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "KnownFolders.h"
#include "TextHelpers.h"

namespace {

std::wstring Environment(const wchar_t* name)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

std::wstring ShortForm(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : path;
}

} // namespace

TEST(KnownFolders, TheSystemsAndTheShellsFoldersAndTheirAncestorsAreKnown)
{
    const std::wstring profile = Environment(L"USERPROFILE");
    ASSERT_FALSE(profile.empty());
    const std::vector<std::wstring> known = {
        L"C:\\",
        L"C:\\windows",
        L"C:\\windows\\system32",
        L"C:\\windows\\syswow64",
        L"C:\\windows\\temp",
        L"C:\\windows\\Fonts",
        L"C:\\Program Files",
        L"C:\\Program Files (x86)",
        L"C:\\Program Files\\Common Files",
        L"C:\\Program Files (x86)\\Common Files",
        L"C:\\ProgramData",
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu",
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp",
        L"C:\\ProgramData\\Microsoft",
        L"C:\\users",
        L"C:\\users\\Public",
        L"C:\\users\\Public\\Desktop",
        L"C:\\users\\Public\\Documents",
        L"C:\\users\\Public\\Music",
        profile,
        profile + L"\\Temp",
        profile + L"\\Desktop",
        profile + L"\\Documents",
        profile + L"\\AppData",
        profile + L"\\AppData\\Roaming",
        profile + L"\\AppData\\Local",
        profile + L"\\AppData\\LocalLow",
        profile + L"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu",
        profile + L"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
        profile + L"\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp",
        profile + L"\\AppData\\Roaming\\Microsoft",
    };
    const KnownFolders& folders = KnownFolders::Instance();
    for (const std::wstring& folder : known) {
        SCOPED_TRACE(ToUtf8(folder));
        EXPECT_TRUE(folders.IsKnownOrAncestor(folder));
        EXPECT_TRUE(folders.IsKnownOrAncestor(folder + L"\\")) << "trailing backslash";
    }
    const std::vector<std::wstring> notKnown = {
        L"",
        L"C:\\windows\\temp\\ovknown",
        L"C:\\Program Files (x86)\\Brelmont",
        L"C:\\Program Files (x86)\\Brelmont\\Cost 2026",
        L"C:\\users\\Public\\Documents\\Reports",
        profile + L"\\AppData\\Roaming\\Brelmont",
        L"C:\\ovknown",
        L"D:\\Apps\\X",
    };
    for (const std::wstring& folder : notKnown)
        EXPECT_FALSE(folders.IsKnownOrAncestor(folder)) << ToUtf8(folder);
}

TEST(KnownFolders, AnySpellingOfAKnownFolderIsKnown)
{
    const KnownFolders& folders = KnownFolders::Instance();
    const std::wstring programs = L"C:\\Program Files (x86)";
    const std::wstring shortPrograms = ShortForm(programs);
    ASSERT_NE(shortPrograms, programs) << "the prefix gives 8.3 names";
    for (const std::wstring& spelling : {
             std::wstring(L"c:\\WINDOWS\\Temp"),
             std::wstring(L"C:/windows/temp/"),
             std::wstring(L"C:\\windows\\temp\\.\\"),
             std::wstring(L"C:\\windows\\system32\\..\\temp"),
             std::wstring(L"C:\\windows\\temp\\ovknown\\.."),
             std::wstring(L"\\\\?\\C:\\windows\\temp"),
             std::wstring(L"C:\\users\\Public\\Documents\\\\"),
             shortPrograms,
             shortPrograms + L"\\Common Files",
         }) {
        EXPECT_TRUE(folders.IsKnownOrAncestor(spelling)) << ToUtf8(spelling);
    }
}

TEST(KnownFolders, AGivenListProtectsItsFoldersAndWhatLiesAboveThem)
{
    const KnownFolders folders({L"D:\\Shell\\Deep\\Folder\\", L"E:\\", L"C:\\windows\\system32\\::{21EC2020-3AEA}"});
    for (const wchar_t* folder : {L"D:\\Shell\\Deep\\Folder", L"d:\\shell\\deep", L"D:\\Shell", L"D:\\", L"E:\\"})
        EXPECT_TRUE(folders.IsKnownOrAncestor(folder)) << ToUtf8(folder);
    for (const wchar_t* folder : {L"D:\\Shell\\Deep\\Folder\\Below", L"D:\\Shell\\Other", L"D:\\She", L"C:\\windows",
                                  L"C:\\windows\\system32", L"F:\\"})
        EXPECT_FALSE(folders.IsKnownOrAncestor(folder)) << ToUtf8(folder);
}
