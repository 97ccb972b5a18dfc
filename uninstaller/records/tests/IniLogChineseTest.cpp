// The INI record where the ANSI code page is 936 (run under a zh_CN locale), as
// on the Chinese systems the installer writes its records on.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "OvUninstallIniLog.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

using recordtest::FixtureBytes;
using recordtest::LogTail;
using Strings = std::vector<std::wstring>;

// The tests below expect GBK bytes on disk. Under another locale they would fail for that reason
// alone, and this one tells why.
TEST(IniRecord936, RunsWithTheChineseAnsiCodePage)
{
    ASSERT_EQ(GetACP(), 936u);
}

// The names, keys and values must come out as whole characters, and lookups by such names must
// work. In the first section the key before the last '>' has a value ending in U+007F and "x64",
// which is what makes GetRealIdent report 64 bits.
TEST(IniRecord936, ChineseComponentNamesAndPathsReadCorrectly)
{
    OvUninstallIniLog record(recordtest::FixturePath(L"ini\\chinese_936.isu"));
    EXPECT_EQ(record.GetSectionNames(),
              (Strings{L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7>A1", L"\u94a2\u7b4b\u7b97\u91cf>A2"}));
    EXPECT_EQ(record.GetSectionEntries(L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7>A1"),
              (Strings{L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7=\u9020\u4ef7\u8f6f\u4ef6>\u5e7f\u8054\u8fbe\u8ba1\u4ef7\x7fx64",
                       L"C:\\\u7a0b\u5e8f\u6587\u4ef6\\\u8ba1\u4ef7\\\u4e3b\u7a0b\u5e8f.exe=FileCopy",
                       L"MainApp=C:\\\u7a0b\u5e8f\u6587\u4ef6\\\u8ba1\u4ef7\\\u4e3b\u7a0b\u5e8f.exe"}));
    EXPECT_EQ(record.GetValue(L"\u94a2\u7b4b\u7b97\u91cf>A2", L"C:\\\u7a0b\u5e8f\u6587\u4ef6\\\u94a2\u7b4b", L"-"),
              L"CreateFolder");
    // Starts as false, so the true expected below has to come from the call.
    bool is64 = false;
    record.GetRealIdent(L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7>A1", L"", is64);
    EXPECT_TRUE(is64);
}

// Gives each test a folder of its own and a path in it; the file does not exist until the test
// writes it.
class IniRecord936File : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = recordtest::ScratchFolder(L"ini-936");
        path_ = folder_ + L"record.isu";
    }
    void TearDown() override { testfiles::RemoveTree(folder_); }
    std::wstring folder_;
    std::wstring path_;
};

TEST_F(IniRecord936File, UnchangedRecordSavesToTheSameBytes)
{
    const std::string original = FixtureBytes(L"ini\\chinese_936.isu");
    ASSERT_TRUE(testfiles::WriteBytes(path_, original));
    OvUninstallIniLog record(path_);
    // A rejected file would give an empty record; stopping here keeps that apart from a fault in
    // saving.
    ASSERT_FALSE(record.IsEmpty());
    record.Save();
    EXPECT_EQ(testfiles::ReadBytes(path_), original);
}

TEST_F(IniRecord936File, RemovingASectionKeepsTheOthersInCodePage936)
{
    ASSERT_TRUE(testfiles::WriteBytes(path_, FixtureBytes(L"ini\\chinese_936.isu")));
    OvUninstallIniLog record(path_);
    record.RemoveSection(L"\u5e7f\u8054\u8fbe\u8ba1\u4ef7>A1");
    record.Save();
    // "[钢筋算量>A2]" and its folder entry, in GBK bytes.
    EXPECT_EQ(testfiles::ReadBytes(path_), "[\xb8\xd6\xbd\xee\xcb\xe3\xc1\xbf>A2]\r\n"
                                           "C:\\\xb3\xcc\xd0\xf2\xce\xc4\xbc\xfe\\\xb8\xd6\xbd\xee=CreateFolder\r\n");
}

// A lead byte needs a second byte in its range. Here 0x81 has nothing after it and 0xB8 is
// followed by a carriage return, which is no second byte in code page 936. One such place rejects
// the whole file: the good entry "x=1" before it is not kept either.
TEST_F(IniRecord936File, InvalidMultiByteSequencesRejectTheFile)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lead byte before '='", FixtureBytes(L"ini\\bad_936_sequence.isu")},
        {"lead byte at the end of the file", std::string("[A]\r\nx=1\r\ny=\x81")},
        {"lead byte before a line end", std::string("[A]\r\nx=\xb8\r\ny=1\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testfiles::WriteBytes(path_, c.bytes));
        LogTail log;
        OvUninstallIniLog record(path_);
        EXPECT_TRUE(record.IsEmpty());
        EXPECT_EQ(log.Count("<!> read isu log Error"), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(IniRecord936File, CharacterOutsideCodePage936IsNotWritten)
{
    const std::string original = FixtureBytes(L"ini\\chinese_936.isu");
    ASSERT_TRUE(testfiles::WriteBytes(path_, original));
    OvUninstallIniLog record(path_);
    record.OpenSection(L"\u94a2\u7b4b\u7b97\u91cf>A2"); // moves and saves: same content, new order
    // Opening an existing section has already rewritten the file, so this text, not the fixture's,
    // is what the failed save must leave.
    const std::string reordered = testfiles::ReadBytes(path_);
    record.SetValue(L"C:\\\u0e01.txt", L"FileCopy"); // a Thai letter
    // Begun after the save that OpenSection makes, so the one warning belongs to the Save below.
    LogTail log;
    record.Save();
    EXPECT_EQ(log.Count("<!> write isu log error"), 1);
    EXPECT_EQ(testfiles::ReadBytes(path_), reordered);
}
