// The completion window's restart notice counts the program itself when its batch
// cannot name it and it is left to the next restart, beside the files moved aside.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

size_t CountLines(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    size_t n = 0;
    for (const std::wstring& line : lines)
        n += line.find(text) != std::wstring::npos;
    return n;
}

TEST(RestartNotice, CountsTheProgramLeftForTheRestart)
{
    const struct {
        const char* label;
        const wchar_t* program; // left to the restart, or none
        size_t countLines;      // "Files deleted at the next restart: 1"
    } cases[] = {
        {"the program left to the restart", L"C:\\Program Files (x86)\\Brelmont\\Takeoff 2026\\Uninstall.exe", 1},
        {"nothing left to the restart", L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteFileW(DayLogPath().c_str());
        // (A trailing backslash before the closing quote would escape it.)
        std::wstring arguments = L"\"" + TestProgramFolder() + L".\"";
        if (*c.program)
            arguments += std::wstring(L" \"") + c.program + L"\"";
        ASSERT_EQ(RunProgram(TestProgramFolder() + L"complete_probe.exe", arguments), 3);
        const std::vector<std::wstring> log = Lines(ReadCodePageFile(DayLogPath(), GetACP()));
        EXPECT_EQ(CountLines(log, L"Files deleted at the next restart: 1"), c.countLines) << Joined(log);
        if (*c.program) {
            EXPECT_EQ(CountLines(log, std::wstring(L"Deleted at the next restart: ") + c.program), 1u) << Joined(log);
        }
    }
}

} // namespace
