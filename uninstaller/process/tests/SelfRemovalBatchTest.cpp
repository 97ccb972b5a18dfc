// The self-removal batch: its lines, the names it gives the command interpreter, and
// what it does when Wine's interpreter runs it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BatchRun.h"
#include "OvSelfRemovalBatch.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

namespace {

using Batch = OvSelfRemovalBatch;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line ends in CR LF too";
    return lines;
}

std::string Narrow(const std::wstring& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

// A folder name with what the interpreter would otherwise expand or misread.
const wchar_t kAwkward[] = L"50% \u5378\u8f7d %PATH% \u6d4b\u8bd5";

class SelfRemovalBatch : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = testfiles::MakeScratchFolder(L"batch"); }
    void TearDown() override { testfiles::RemoveTree(scratch_); }

    // folder\Uninstall.exe below the scratch folder, with a few bytes in it.
    std::wstring MakeProduct(const std::wstring& folderName)
    {
        const std::wstring folder = scratch_ + folderName + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        testfiles::WriteBytes(folder + L"Uninstall.exe", "MZ");
        return folder;
    }

    std::wstring scratch_;
};

std::string SystemPing()
{
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return Narrow(system) + "\\ping.exe";
}

TEST_F(SelfRemovalBatch, LinesForAPlainPath)
{
    const std::wstring folder = MakeProduct(L"App");
    const std::string f = Narrow(folder), exe = Narrow(folder + L"Uninstall.exe");
    const std::vector<std::string> expected = {
        "@echo off",
        "setlocal EnableExtensions DisableDelayedExpansion",
        "set /a tries=0",
        ":try",
        "del \"" + exe + "\"",
        "if not exist \"" + exe + "\" goto try1",
        "set /a tries+=1",
        "if %tries% geq 7 goto try1",
        "\"" + SystemPing() + "\" -n 2 127.0.0.1 >nul",
        "goto try",
        "",
        ":try1",
        "if exist \"" + f + "\" rd \"" + f + "\"",
        "",
        "del \"%~f0\"",
    };
    EXPECT_EQ(Lines(Batch(folder + L"Uninstall.exe", folder, 7).Text()), expected);
}

TEST_F(SelfRemovalBatch, WithoutTheFolderOnlyTheExecutableAndItself)
{
    const std::wstring gone = scratch_ + L"Gone\\";
    const std::vector<std::string> lines = Lines(Batch(gone + L"Uninstall.exe", gone).Text());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "del \"%~f0\"");
    EXPECT_EQ(lines[lines.size() - 2], ":try1");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(" rd "), std::string::npos) << line;
    EXPECT_NE(lines[7].find("geq 300 "), std::string::npos) << "the default bound: " << lines[7];
}

TEST_F(SelfRemovalBatch, NamesForTheInterpreter)
{
    const std::wstring chinese = MakeProduct(L"\u5378\u8f7d") + L"Uninstall.exe";
    struct Case {
        const char* label;
        std::wstring path;
        Batch::ShortNames shortNames;
        bool named;
        std::string expected; // when named; "" means "ASCII, not checked further"
    } cases[] = {
        {"plain", L"C:\\P\\App\\Uninstall.exe", Batch::ShortNames::kUse, true, "C:\\P\\App\\Uninstall.exe"},
        {"percent doubled", L"C:\\50%\\a%b%\\%%.exe", Batch::ShortNames::kUse, true, "C:\\50%%\\a%%b%%\\%%%%.exe"},
        {"specials stay", L"C:\\a&b (x) ^!\\u.exe", Batch::ShortNames::kUse, true, "C:\\a&b (x) ^!\\u.exe"},
        {"empty", L"", Batch::ShortNames::kUse, false, ""},
        {"quote", L"C:\\a\"b.exe", Batch::ShortNames::kUse, false, ""},
        {"chinese, short name", chinese, Batch::ShortNames::kUse, true, ""},
        // Code page 1252 has no form of these characters, and guessing is not safe.
        {"chinese, no short name", chinese, Batch::ShortNames::kIgnore, false, ""},
        {"missing chinese file", scratch_ + L"\u65e0.exe", Batch::ShortNames::kUse, false, ""},
        // Both 1252 and 437 know "e acute", but as different bytes.
        {"accent, no short name", L"C:\\caf\u00e9.exe", Batch::ShortNames::kIgnore, false, ""},
    };
    ASSERT_EQ(GetACP(), 1252u) << "this test runs under a Western locale";
    for (const Case& c : cases) {
        const auto name = Batch::PathForInterpreter(c.path, c.shortNames);
        EXPECT_EQ(name.has_value(), c.named) << c.label;
        if (!name || !c.named)
            continue;
        for (char ch : *name)
            EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << c.label << ": " << *name;
        if (!c.expected.empty()) {
            EXPECT_EQ(*name, c.expected) << c.label;
        }
    }
}

TEST_F(SelfRemovalBatch, NothingIsWrittenWithoutASafeName)
{
    const std::wstring folder = MakeProduct(kAwkward);
    const std::wstring batch = scratch_ + L"x.bat";
    Batch unsafe(folder + L"Uninstall.exe", folder, 3, Batch::ShortNames::kIgnore);
    EXPECT_EQ(unsafe.Text(), "");
    EXPECT_FALSE(unsafe.Write(batch));
    EXPECT_FALSE(testfiles::Exists(batch));
    EXPECT_FALSE(Batch(L"C:\\x.exe", L"C:\\", 3).Write(scratch_ + L"no such folder\\x.bat"));
}

// Everything beside the product that a misread name could hit.
struct Decoys {
    std::vector<std::wstring> paths;
    explicit Decoys(const std::wstring& scratch)
    {
        const std::wstring folders[] = {L"50", L"50 \u5378\u8f7d", L"50%", std::wstring(kAwkward) + L" other"};
        for (const std::wstring& f : folders) {
            CreateDirectoryW((scratch + f).c_str(), nullptr);
            paths.push_back(scratch + f + L"\\Uninstall.exe");
            testfiles::WriteBytes(paths.back(), "MZ");
        }
        paths.push_back(scratch + L"Uninstall.exe");
        testfiles::WriteBytes(paths.back(), "MZ");
    }
    void ExpectAllThere() const
    {
        for (const std::wstring& p : paths)
            EXPECT_TRUE(testfiles::Exists(p)) << ToUtf8(p);
    }
};

TEST_F(SelfRemovalBatch, RemovesTheExecutableAndTheEmptiedFolderAndNothingElse)
{
    const Decoys decoys(scratch_);
    const std::wstring folder = MakeProduct(kAwkward);
    const std::wstring batch = scratch_ + L"remove.bat";
    ASSERT_TRUE(Batch(folder + L"Uninstall.exe", folder, 3).Write(batch));
    EXPECT_NE(batchrun::RunHidden(batch), -1);
    EXPECT_FALSE(testfiles::Exists(folder + L"Uninstall.exe"));
    EXPECT_FALSE(testfiles::Exists(folder)) << "the emptied folder goes";
    EXPECT_FALSE(testfiles::Exists(batch)) << "the batch deletes itself";
    decoys.ExpectAllThere();
}

TEST_F(SelfRemovalBatch, AFolderThatStillHoldsFilesStays)
{
    const std::wstring folder = MakeProduct(kAwkward);
    testfiles::WriteBytes(folder + L"kept.dat", "kept");
    const std::wstring batch = scratch_ + L"remove.bat";
    ASSERT_TRUE(Batch(folder + L"Uninstall.exe", folder, 3).Write(batch));
    batchrun::RunHidden(batch);
    EXPECT_FALSE(testfiles::Exists(folder + L"Uninstall.exe"));
    EXPECT_TRUE(testfiles::Exists(folder + L"kept.dat"));
    EXPECT_FALSE(testfiles::Exists(batch));
}

TEST_F(SelfRemovalBatch, GivesUpOnAFileThatCannotBeDeleted)
{
    const std::wstring folder = MakeProduct(kAwkward);
    const std::wstring exe = folder + L"Uninstall.exe";
    HANDLE held = CreateFileW(exe.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::wstring batch = scratch_ + L"remove.bat";
    ASSERT_TRUE(Batch(exe, folder, 2).Write(batch));
    EXPECT_NE(batchrun::RunHidden(batch), -1) << "the interpreter ends by itself";
    CloseHandle(held);
    EXPECT_TRUE(testfiles::Exists(exe));
    EXPECT_TRUE(testfiles::Exists(folder));
    EXPECT_FALSE(testfiles::Exists(batch));
}

// The batch runs with the temporary folder as its current folder, and the
// interpreter looks for a bare command name there first, then along PATH.
TEST_F(SelfRemovalBatch, PausesWithTheSystemsPingAndNoOther)
{
    const std::wstring folder = MakeProduct(L"App");
    const std::wstring exe = folder + L"Uninstall.exe";
    const std::wstring planted = scratch_ + L"planted";
    CreateDirectoryW(planted.c_str(), nullptr);
    const std::wstring marker = scratch_ + L"planted-ran.txt";
    for (const wchar_t* name : {L"ping.bat", L"ping.cmd"})
        testfiles::WriteBytes(planted + L"\\" + name, "@echo ran>\"" + Narrow(marker) + "\"\r\n");
    HANDLE held = CreateFileW(exe.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::wstring batch = scratch_ + L"remove.bat";
    ASSERT_TRUE(Batch(exe, folder, 2).Write(batch));

    wchar_t path[32768] = {};
    GetEnvironmentVariableW(L"PATH", path, 32768);
    SetEnvironmentVariableW(L"PATH", planted.c_str());
    const DWORD start = GetTickCount();
    const int code = batchrun::RunHidden(batch, planted);
    const DWORD took = GetTickCount() - start;
    SetEnvironmentVariableW(L"PATH", path);
    CloseHandle(held);

    EXPECT_NE(code, -1);
    EXPECT_FALSE(testfiles::Exists(marker)) << "a ping of the working folder or PATH ran";
    // Two tries, one pause between them: "ping -n 2" waits about a second.
    EXPECT_GE(took, 900u) << "no pause between the tries";
    EXPECT_FALSE(testfiles::Exists(batch));
}

TEST_F(SelfRemovalBatch, WaitsForTheRunningProgramToEnd)
{
    const std::wstring folder = scratch_ + kAwkward + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"Uninstall.exe";
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring probe = self;
    probe = probe.substr(0, probe.rfind(L'\\') + 1) + L"instance_probe.exe";
    ASSERT_TRUE(CopyFileW(probe.c_str(), exe.c_str(), FALSE));

    // The program holds its own image for a few seconds; the batch must outlast it.
    HANDLE program =
        batchrun::Start(L"\"" + exe + L"\" batch-wait-" + std::to_wstring(GetCurrentProcessId()) + L" 4000");
    ASSERT_NE(program, nullptr);
    const std::wstring batch = scratch_ + L"remove.bat";
    ASSERT_TRUE(Batch(exe, folder, 60).Write(batch));
    EXPECT_NE(batchrun::RunHidden(batch), -1);
    EXPECT_EQ(batchrun::WaitAndClose(program), 0);
    EXPECT_FALSE(testfiles::Exists(exe));
    EXPECT_FALSE(testfiles::Exists(folder));
}

} // namespace
