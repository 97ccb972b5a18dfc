// What ends the process for real: the single-instance guard during construction, and
// confirmation without a UI controller (a silent run, or no window at all). Each case
// runs the model probe under a product's name and looks at its exit code.
#include "ProbeRun.h"
#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <boost/algorithm/string/replace.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kFixedGuard[] = L"Global\\{7F8C83BE-79C4-802C-E49D-025CC312AE5B}";
// The probe exits with this code after the model has handed control back to it; the other codes
// expected here come from a process that ended inside the model.
const int kProbeDone = 3;
const int kAnotherInstance = 14;

// A named mutex owned by this test process for the length of a case.
class HeldMutex {
public:
    explicit HeldMutex(const std::wstring& name) : handle_(CreateMutexW(nullptr, TRUE, name.c_str())) {}
    // ReleaseMutex succeeds only on the thread that owns the mutex, so the object has to be
    // destroyed on the thread that created it.
    ~HeldMutex()
    {
        if (handle_) {
            ReleaseMutex(handle_);
            CloseHandle(handle_);
        }
    }
    bool Owned() const { return handle_ != nullptr; }

private:
    HANDLE handle_;
};

TEST(SingleInstanceGuard, AnotherInstanceOfTheProductEndsConstructionWith14)
{
    ScratchFolder folder;
    // The probe takes its product key from its file name, so this one string names both the
    // program and the mutex it will find taken.
    const std::wstring key = UniqueName(L"OvGuard");
    HeldMutex product(L"Global\\" + key);
    ASSERT_TRUE(product.Owned());
    ProbeRun probe(key, folder.Path());
    EXPECT_EQ(kAnotherInstance, probe.Run(L"dump"));
    // The process ended while the model was being built, before the probe had anything to dump.
    EXPECT_EQ(L"", probe.Output());
}

TEST(SingleInstanceGuard, TheFixedNameHeldAnywhereEndsConstructionWith14)
{
    ScratchFolder folder;
    ProbeRun probe(UniqueName(L"OvGuard"), folder.Path());
    {
        // The inner scope matters: its end releases the fixed name, and the second run of the same
        // probe depends on that.
        HeldMutex fixed(kFixedGuard);
        ASSERT_TRUE(fixed.Owned());
        EXPECT_EQ(kAnotherInstance, probe.Run(L"dump"));
    }
    // Once the name is free again the same uninstaller starts.
    EXPECT_EQ(kProbeDone, probe.Run(L"dump"));
}

TEST(SingleInstanceGuard, ARunningUninstallerHoldsOnlyItsOwnProduct)
{
    ScratchFolder folder;
    const std::wstring first = UniqueName(L"OvGuardA");
    ProbeRun holder(first, folder.Path());
    // The holder's output file doubles as its ready signal: once it exists, the first uninstaller
    // is past its start-up and holds its product's name.
    const std::wstring ready = holder.OutputPath();
    // Kept in a non-const string because CreateProcessW may write into the command line buffer it
    // is given.
    std::wstring commandLine = L"\"" + holder.ExecutablePath() + L"\" hold \"" + ready + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(holder.ExecutablePath().c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    // Looks every 20 ms for up to 30 seconds, at most 1500 times, and leaves the verdict to the
    // assertion below.
    for (int waited = 0; GetFileAttributesW(ready.c_str()) == INVALID_FILE_ATTRIBUTES && waited < 30000; waited += 20)
        Sleep(20);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ready.c_str())) << "the first uninstaller never started";

    ProbeRun other(UniqueName(L"OvGuardB"), folder.Path());
    EXPECT_EQ(kProbeDone, other.Run(L"dump")) << "the fixed name must be released after start-up";
    // The same key gives the same file names, so in the first folder the copy would land on the
    // running program. A second folder keeps the product key equal and the files apart.
    const std::wstring secondFolder = folder.Path() + L"second\\";
    CreateDirectoryW(secondFolder.c_str(), nullptr);
    ProbeRun same(first, secondFolder);
    EXPECT_EQ(kAnotherInstance, same.Run(L"dump"));

    // The holder runs until a file with this name appears beside its ready file; it then ends by
    // itself with the probe's normal code.
    WriteUtf8File(ready + L".stop", L"");
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 30000));
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(static_cast<DWORD>(kProbeDone), code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

struct ExitCase {
    const char* name;
    bool silent;
    std::vector<std::wstring> record; // {locked}: a program this test holds open
    int exitCode;
    std::wstring output;  // what the probe wrote when confirmation returned
    std::wstring logLine; // a line the diagnostic log must hold, or empty
    // The product's Uninstall key is there (the product is installed).
    bool uninstallKey = true;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ExitCase> ExitCases()
{
    // In the record lines a section ending in ">x1" is a hidden component and one ending in ">x0"
    // a visible one. An empty list stands for no record file at all.
    return {
        {"silent with nothing to select ends with 2", true, {L"[H>x1]", L"H=H"}, 2, L"", L"", false},
        {"silent with only hidden components of an installed product goes on",
         true,
         {L"[H>x1]", L"H=H"},
         kProbeDone,
         L"confirm=1\n",
         L""},
        {"silent with the Uninstall key but no record goes on to remove the traces",
         true,
         {},
         kProbeDone,
         L"confirm=1\n",
         L""},
        {"silent with a program in use logs it and ends with 0",
         true,
         {L"[A>x0]", L"A=A", L"MainApp={locked}"},
         0,
         L"",
         L"<i> {locked} is in use."},
        {"silent with nothing in use may start", true, {L"[A>x0]", L"A=A"}, kProbeDone, L"confirm=1\n", L""},
        {"without a controller nothing selected ends with 2", false, {}, 2, L"", L"", false},
        {"without a controller a removal is never started unasked",
         false,
         {L"[A>x0]", L"A=A"},
         kProbeDone,
         L"confirm=0\n",
         L""},
    };
}

class ConfirmExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ConfirmExitTest, EndsTheProcessWithTheRightCode)
{
    const ExitCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvExit");
    // Made only for an installed product, and held to the end of the case so that the key is there
    // while the probe runs.
    std::unique_ptr<ScratchKey> uninstallKey(c.uninstallKey ? new ScratchKey(kUninstallRoot + key) : nullptr);
    const std::wstring locked = folder.Path() + L"locked.exe";
    WriteUtf8File(locked, L"MZ");
    // A share mode of 0 refuses every other open of the file for as long as this handle lives,
    // which is what makes the program count as in use.
    HANDLE held = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // The scratch path is known only at run time, so the table carries {locked} in its place:
    // "MainApp={locked}" becomes "MainApp=" and the full path of locked.exe. The text is taken by
    // value, which leaves the shared case untouched.
    auto fill = [&](std::wstring text) {
        boost::algorithm::replace_all(text, L"{locked}", locked);
        return text;
    };
    std::vector<std::wstring> record;
    for (const std::wstring& line : c.record)
        record.push_back(fill(line));
    // Skipping the write for an empty list keeps "no record" distinct from a record file with no
    // lines in it.
    if (!record.empty())
        WriteAnsiLines(folder.Path() + key + L".isu", record);

    ProbeRun probe(key, folder.Path());
    const int exitCode = probe.Run(L"confirm", c.silent ? L"/silent" : L"");
    // Closed before the scratch folder goes out of scope, because a handle opened without sharing
    // would keep locked.exe from being deleted.
    CloseHandle(held);
    EXPECT_EQ(c.exitCode, exitCode);
    EXPECT_EQ(c.output, probe.Output());
    // The line is searched for rather than compared with the whole log, so text from other runs
    // does not matter. The CR LF at the end makes sure that the line stops where expected.
    if (!c.logLine.empty()) {
        const std::wstring log = ReadCodePageFile(DayLogPath(), 936);
        EXPECT_NE(std::wstring::npos, log.find(fill(c.logLine) + L"\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmExitTest, ::testing::ValuesIn(ExitCases()),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "silent with nothing in use may start" becomes
                             // "silent_with_nothing_in_use_may_start". Two cases must not end up
                             // with the same result.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
