// A skin that cannot be loaded, from a program of its own: whatever the damage, the
// program shows the toolkit's "Error" box naming the reason and ends with exit code
// 1, also when the archive would cost more memory than there is or a control runs
// out of it while being made.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Fixtures.h"
#include "ZipFixture.h"

namespace {

// Control characters and everything from 0x80 up become spaces, so a box text with line breaks
// stays on one line of the test's output.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 0x80 && c >= 0x20 ? static_cast<char>(c) : ' ';
    return narrow;
}

// The backslash is kept, so a file name can be appended directly: C:\\t\\a.exe gives C:\\t\\.
// Without any backslash, npos + 1 is 0 and the folder is empty.
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// Carries the process to look for into FindBox and the window found back out; box stays null when
// there is none.
struct BoxSearch {
    DWORD process;
    HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM search)
{
    auto* s = reinterpret_cast<BoxSearch*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    // The owner is compared as well as the title, so an "Error" box of some other program is
    // neither read nor closed.
    if (owner == s->process && IsWindowVisible(window) && std::wstring(title) == L"Error") {
        s->box = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// Joins the texts of all child windows without a separator, button captions included, so a test
// can search the result for a word but not compare it whole.
BOOL CALLBACK CollectText(HWND child, LPARAM text)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(child, buffer, 1024);
    *reinterpret_cast<std::wstring*>(text) += buffer;
    return TRUE;
}

struct Outcome {
    bool boxShown = false;
    std::wstring boxText;
    int exitCode = -1; // -1: still running after a minute (then ended)
};

// Runs the probe on `archive` (a file beside it) and answers its "Error" box.
Outcome RunProbe(const std::wstring& folder, const std::wstring& archive)
{
    Outcome outcome;
    std::wstring line = L"\"" + folder + L"skin_failure_probe.exe\" " + archive + L" OvInstallMessageBox.xml";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant. If the start fails, the outcome keeps "no box" and -1, which the test reports.
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process))
        return outcome;
    CloseHandle(process.hThread);
    // Up to 600 waits of 100 ms make the minute. Each round checks for the end of the process
    // first and looks for the box only while it runs.
    for (int waited = 0; waited < 60000; waited += 100) {
        if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0)
            break;
        BoxSearch search{process.dwProcessId};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        if (search.box && !outcome.boxShown) {
            outcome.boxShown = true;
            // The text is read before the close is posted, as the box's children go with it.
            // Posting returns at once, so a probe that hangs can't hold up the test.
            EnumChildWindows(search.box, CollectText, reinterpret_cast<LPARAM>(&outcome.boxText));
            PostMessageW(search.box, WM_CLOSE, 0, 0);
        }
    }
    DWORD code = 0;
    // Asking for the exit code alone isn't enough: for a running process GetExitCodeProcess
    // succeeds too and gives STILL_ACTIVE, 259.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &code)) {
        outcome.exitCode = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 99);
        // A running program's file can't be deleted, so TearDown needs the process gone. The 99 is
        // not recorded; exitCode stays -1.
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    return outcome;
}

class SkinFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"skinfailure-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        // The probe gets a folder of its own because the archives are to lie beside it.
        ASSERT_TRUE(CopyFileW((ProgramFolder() + L"skin_failure_probe.exe").c_str(),
                              (folder_ + L"skin_failure_probe.exe").c_str(), FALSE));
    }
    void TearDown() override
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((folder_ + L"*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do
                DeleteFileW((folder_ + data.cFileName).c_str());
            while (FindNextFileW(find, &data));
            // An open search keeps the folder in use, and RemoveDirectoryW removes only an empty
            // folder, so the files go first, then the search, then the folder.
            FindClose(find);
        }
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring folder_;
};

TEST_F(SkinFailure, EveryDamageEndsInTheErrorBoxAndExitCodeOne)
{
    ZipFixture greedy;
    greedy.AddDeflated("OvInstallMessageBox.xml", "<Window size=\"100,100\"><Greedy/></Window>");
    ASSERT_TRUE(greedy.Write(folder_ + L"greedy.zip"));
    struct Case {
        const char* archive;
        const wchar_t* says;
    } cases[] = {
        {"zip-local-offset-wraps.zip", L"damaged"},
        {"zip-claims-256mib.zip", L"larger"},
        // Read whole, its document would be 512 MiB of text: more than the process has.
        {"zip-inflates-to-256mib.zip", L"larger"},
        {"greedy.zip", L"not enough memory"},
    };
    for (const Case& c : cases) {
        const std::wstring name(c.archive, c.archive + strlen(c.archive));
        // greedy.zip was written straight into the folder above; the others are fixtures and have
        // to be copied there.
        if (name != L"greedy.zip") {
            ASSERT_TRUE(CopyFileW(fixtures::Path(c.archive).c_str(), (folder_ + name).c_str(), FALSE)) << c.archive;
        }
        const Outcome outcome = RunProbe(folder_, name);
        EXPECT_TRUE(outcome.boxShown) << c.archive;
        EXPECT_NE(std::wstring::npos, outcome.boxText.find(c.says)) << c.archive << ": " << Narrow(outcome.boxText);
        EXPECT_EQ(1, outcome.exitCode) << c.archive;
    }
}

} // namespace
