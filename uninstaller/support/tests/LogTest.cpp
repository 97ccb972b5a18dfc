// The diagnostic log, checked byte for byte in a real file. The process's
// temporary folder is pointed at a scratch folder before anything asks for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <iomanip>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CLog.h"
#include "OvInstallLog.h"
#include "PathHelpers.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

namespace {

// Set by main before the tests run. File names are appended directly, so it ends in a backslash.
std::wstring g_temp;

std::string DateOf(const SYSTEMTIME& t)
{
    char text[16];
    snprintf(text, sizeof text, "%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
    return text;
}

std::vector<std::string> SplitCrLf(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = bytes.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(bytes.substr(start, pos - start));
    if (start != bytes.size())
        lines.push_back(bytes.substr(start)); // an unterminated tail
    return lines;
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSystemTime(&utc_);
        name_ = g_temp + L"Uninstall" + FromUtf8(DateOf(utc_)) + L".log";
        DeleteFileW(name_.c_str());
    }
    void TearDown() override { DeleteFileW(name_.c_str()); }
    SYSTEMTIME utc_;
    std::wstring name_;
};

// Matches exactly 12 characters (2+1+2+1+2+1+3), which is why the tests cut each line at 12. The
// groups are hours, minutes, seconds and milliseconds.
const std::regex kStamp("([0-9]{2}):([0-9]{2}):([0-9]{2}):([0-9]{3})");

} // namespace

TEST_F(LogFile, NameHeaderTagsCodePageAndLineEndsAreExact)
{
    OvInstallLog log;
    log.Open();
    SYSTEMTIME local;
    GetLocalTime(&local);
    ASSERT_EQ(log.FileName(), name_) << "file named by the UTC date in the temporary folder";
    log.Info(L"DoUninstallComponent begin:");
    log.Warning(L"\u5378\u8f7d\u65e5\u5fd7"); // Chinese text, stored in code page 936
    SetLastError(1234);
    log.Error(L"deleteFileError:C:\\x.txt");
    SetLastError(ERROR_SUCCESS);
    log.Error(L"after success");

    const std::string bytes = testfiles::ReadBytes(name_);
    const std::vector<std::string> lines = SplitCrLf(bytes);
    ASSERT_EQ(lines.size(), 5u) << bytes;
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "every line end is CR LF";
    EXPECT_EQ(lines[0], "[" + DateOf(local) + "]");
    const std::string bodies[] = {
        "<i> DoUninstallComponent begin:",
        "<!> \xd0\xb6\xd4\xd8\xc8\xd5\xd6\xbe",
        "<x> deleteFileError:C:\\x.txt+Code:1234",
        "<x> after success+Code:0",
    };
    for (size_t i = 0; i < 4; ++i) {
        const std::string& line = lines[i + 1];
        ASSERT_GE(line.size(), 12u) << line;
        std::smatch m;
        const std::string stamp = line.substr(0, 12);
        ASSERT_TRUE(std::regex_match(stamp, m, kStamp)) << line;
        EXPECT_LT(std::stoi(m[1]), 24);
        EXPECT_LT(std::stoi(m[2]), 60);
        EXPECT_LT(std::stoi(m[3]), 60);
        EXPECT_EQ(line.substr(12), bodies[i]);
    }
}

// The tests run half a day or more away from UTC, so a stamp taken from the UTC
// clock lies far outside the local window read around the write.
TEST_F(LogFile, TimeStampsFollowTheLocalClock)
{
    OvInstallLog log;
    log.Open();
    auto msOfDay = [](const SYSTEMTIME& t) {
        return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    };
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    log.Info(L"stamp");
    log.Error(L"stamp");
    GetLocalTime(&after);
    if (msOfDay(after) < msOfDay(before))
        GTEST_SKIP() << "the local day turned during the write";
    const std::vector<std::string> lines = SplitCrLf(testfiles::ReadBytes(name_));
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::smatch m;
        const std::string stamp = lines[i].substr(0, 12);
        ASSERT_TRUE(std::regex_match(stamp, m, kStamp)) << lines[i];
        const int ms = ((std::stoi(m[1]) * 60 + std::stoi(m[2])) * 60 + std::stoi(m[3])) * 1000 + std::stoi(m[4]);
        EXPECT_GE(ms, msOfDay(before)) << lines[i];
        EXPECT_LE(ms, msOfDay(after)) << lines[i];
    }
}

TEST_F(LogFile, ErrorKeepsTheCallersLastError)
{
    OvInstallLog log;
    log.Open();
    SetLastError(32);
    log.Error(L"x");
    EXPECT_EQ(GetLastError(), 32u);
}

TEST_F(LogFile, OthersMayReadAndWriteTheFileWhileItIsOpen)
{
    OvInstallLog log;
    log.Open();
    HANDLE other = CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    if (other != INVALID_HANDLE_VALUE)
        CloseHandle(other);
}

TEST_F(LogFile, OpeningAgainInTheSameRunWritesNoSecondHeader)
{
    OvInstallLog log;
    log.Open();
    log.Info(L"before");
    log.Open();
    log.Info(L"after");
    const std::vector<std::string> lines = SplitCrLf(testfiles::ReadBytes(name_));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][0], '[');
    EXPECT_EQ(lines[1].substr(12), "<i> before");
    EXPECT_EQ(lines[2].substr(12), "<i> after");
}

TEST_F(LogFile, SecondOpenOfTheDayAppendsWithItsOwnHeader)
{
    {
        OvInstallLog first;
        first.Open();
        first.Info(L"first run");
    }
    const std::string before = testfiles::ReadBytes(name_);
    OvInstallLog second;
    second.Open();
    second.Info(L"second run");
    const std::string after = testfiles::ReadBytes(name_);
    ASSERT_EQ(after.compare(0, before.size(), before), 0) << "earlier lines kept";
    const std::vector<std::string> lines = SplitCrLf(after);
    ASSERT_EQ(lines.size(), 4u) << after;
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[1].substr(12), "<i> first run");
    EXPECT_EQ(lines[3].substr(12), "<i> second run");
}

TEST_F(LogFile, RecordsBeforeOpenOrWhileDisabledAreDropped)
{
    OvInstallLog early;
    early.Info(L"dropped before open");
    early.Error(L"dropped error");
    EXPECT_EQ(early.FileName(), L"");
    EXPECT_FALSE(testfiles::Exists(name_)) << "nothing written before Open";

    OvInstallLog log;
    log.Open();
    log.SetEnabled(false);
    log.Info(L"dropped while disabled");
    log.SetEnabled(true);
    log.Info(L"kept");
    const std::vector<std::string> lines = SplitCrLf(testfiles::ReadBytes(name_));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(12), "<i> kept");
}

TEST_F(LogFile, TwoThreadsNeverInterleaveWithinALine)
{
    OvInstallLog log;
    log.Open();
    const int kLines = 1000;
    auto writer = [&log](const wchar_t* who) {
        for (int i = 0; i < kLines; ++i) {
            if (i % 2)
                log.Info(std::wstring(who) + L" line " + std::to_wstring(i) + L" \u5378\u8f7d");
            else
                log.Error(std::wstring(who) + L" line " + std::to_wstring(i));
        }
    };
    std::thread a(writer, L"A"), b(writer, L"B");
    a.join();
    b.join();
    const std::vector<std::string> lines = SplitCrLf(testfiles::ReadBytes(name_));
    ASSERT_EQ(lines.size(), 1u + 2 * kLines);
    const std::regex shape(
        "[0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}(<i> ([AB]) line ([0-9]+) \xd0\xb6\xd4\xd8|<x> ([AB]) line ([0-9]+)\\+Code:[0-9]+)");
    int next[2] = {0, 0};
    for (size_t i = 1; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << "line " << i << ": " << lines[i];
        const std::string who = m[2].matched ? m[2].str() : m[4].str();
        const int number = std::stoi(m[3].matched ? m[3].str() : m[5].str());
        int& expected = next[who == "A" ? 0 : 1];
        EXPECT_EQ(number, expected) << "each thread's lines in order";
        expected = number + 1;
    }
    EXPECT_EQ(next[0], kLines);
    EXPECT_EQ(next[1], kLines);
}

TEST(CLogStream, FileThatCannotBeOpenedFailsQuietly)
{
    CLog stream;
    stream.Open(L"Q:\\no such drive\\Uninstall.log");
    EXPECT_FALSE(stream.is_open());
    EXPECT_TRUE(stream.fail());
    EXPECT_EQ(stream.FileName(), L"Q:\\no such drive\\Uninstall.log");
    stream << L"lost" << std::endl; // must not throw or crash
    EXPECT_FALSE(stream.good());
}

TEST(CLogStream, ReopenClosesThePreviousFile)
{
    const std::wstring folder = testfiles::MakeScratchFolder(L"clog");
    CLog stream;
    stream.Open(folder + L"one.log");
    stream << L"1" << std::endl;
    stream.Open(folder + L"two.log");
    stream << L"2" << std::endl;
    stream.close();
    EXPECT_EQ(testfiles::ReadBytes(folder + L"one.log").substr(14), "1\r\n");
    EXPECT_EQ(testfiles::ReadBytes(folder + L"two.log").substr(14), "2\r\n");
    EXPECT_TRUE(DeleteFileW((folder + L"one.log").c_str())) << "first file no longer held";
    testfiles::RemoveTree(folder);
}

TEST(CLogStream, NumbersArePaddedWithZeros)
{
    const std::wstring folder = testfiles::MakeScratchFolder(L"clogfill");
    CLog stream;
    stream.Open(folder + L"fill.log");
    stream << std::setw(3) << 7 << L'|' << std::setw(2) << 5 << L'|' << std::setw(4) << 2017 << std::endl;
    stream.close();
    EXPECT_EQ(testfiles::ReadBytes(folder + L"fill.log").substr(14), "007|05|2017\r\n");
    testfiles::RemoveTree(folder);
}

TEST(LogDates, HeaderUsesLocalDateAndNameUsesUtcDate)
{
    // Run in a time zone far from UTC (TZ is set by the test's registration); of the
    // two zones the tests run in, at every hour at least one shows a local date
    // other than the UTC date.
    OvInstallLog log;
    log.Open();
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    // Only a zone Wine honours makes this test tell the two dates apart.
    const long long offset = testfiles::LocalOffsetMinutes();
    ASSERT_TRUE(offset >= 12 * 60 - 1 || offset <= -12 * 60 + 1)
        << "local time is " << offset << " minutes from UTC: the test's TZ did not reach Wine";
    const std::string bytes = testfiles::ReadBytes(log.FileName());
    if (utc.wHour == 0 && utc.wMinute == 0)
        GTEST_SKIP() << "too close to midnight to compare";
    EXPECT_EQ(log.FileName(), g_temp + L"Uninstall" + FromUtf8(DateOf(utc)) + L".log");
    EXPECT_EQ(bytes.substr(0, 14), "[" + DateOf(local) + "]\r\n");
    DeleteFileW(log.FileName().c_str());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Before the first TempFolder call: the folder is remembered for the process.
    const std::wstring scratch = testfiles::MakeScratchFolder(L"log");
    SetEnvironmentVariableW(L"TMP", scratch.c_str());
    SetEnvironmentVariableW(L"TEMP", scratch.c_str());
    g_temp = TempFolder();
    if (g_temp != scratch) {
        fprintf(stderr, "temporary folder not redirected\n");
        return 1;
    }
    const int rc = RUN_ALL_TESTS();
    testfiles::RemoveTree(scratch);
    return rc;
}
