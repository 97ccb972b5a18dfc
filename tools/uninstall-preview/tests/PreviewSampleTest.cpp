// The previewer on the bundled sample products, laid down in the prefix as an
// installer would leave them: what it reports of each product, its tree and flags,
// and what the confirmation asks with components deselected and programs running.
#include "SampleInstall.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <boost/algorithm/string/replace.hpp>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const wchar_t kCost[] = L"BrelmontCost2026";
const wchar_t kSteel[] = L"BrelmontSteel2026";
// Ends in a backslash so that a program name can be appended directly, here and where {cost} is
// replaced.
const wchar_t kCostFolder[] = L"C:\\Program Files (x86)\\Brelmont\\Cost 2026\\";
const wchar_t kSharedRecord[] = L"C:\\Program Files (x86)\\Brelmont Installation Information\\SharedComponents.isu";

struct PreviewCase {
    const char* name;
    const wchar_t* product;
    // Appended as it stands to the previewer's command line, so values with spaces need their own
    // quotes.
    std::wstring arguments;
    std::wstring running; // a program of the sample started for the case, or empty
    // The exit code expected of the previewer, which is 0 even when the report says that the run
    // does not start.
    int exitCode;
    // Lines that must appear in this order; with `whole` they are the entire report.
    // {cost} stands for the cost product's folder.
    std::vector<std::wstring> lines;
    // Off by default: the case then checks only that its lines appear in order, and other lines
    // may stand between them.
    bool whole = false;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const PreviewCase& c, std::ostream* os)
{
    *os << c.name;
}

// The INI product's report down to the end of its tree.
std::vector<std::wstring> CostReport(const std::wstring& priceLibraryBox)
{
    // Only the Price Library line varies: the caller passes its box with the indentation, "
    // [x]" or "      [ ]". The node count stays 9 either way, because a deselected component
    // remains in the tree. In the section lines x1 goes with hidden, x2 with retained and x4 with
    // flag bit 2, so a change to a sample's flags has to be made in both places.
    return {
        L"Uninstaller:       {cost}BrelmontCost2026.exe",
        L"Product key:       BrelmontCost2026",
        L"Display name:      Brelmont Cost 2026",
        L"Silent:            no",
        L"International:     no",
        L"Record:            {cost}BrelmontCost2026.isu (INI, 6 sections)",
        L"Shared record:     C:\\Program Files (x86)\\Brelmont Installation Information\\SharedComponents.isu "
        L"(INI, 3 sections)",
        L"Shared components: yes",
        L"Skin archive:      CostSkin.zip",
        L"Pictures:          \"cost1.png\", \"cost2.png\", \"cost3.png\"",
        L"Component tree, 9 nodes ([x] selected for removal):",
        L"  [x] Brelmont Shared  (parent only)",
        L"      key: Brelmont Shared>",
        L"      [x] License Service  (retained, shared)",
        L"          key: Brelmont Shared>License Service>   section: License>x2   entries: 3",
        L"          program: C:\\Program Files (x86)\\Brelmont\\Shared\\LicenseService.exe",
        L"      [x] Drawing Viewer  (shared)",
        L"          key: Brelmont Shared>Drawing Viewer>   section: Viewer>x0   entries: 3",
        L"          program: C:\\Program Files (x86)\\Brelmont\\Shared\\DrawViewer.exe",
        L"  [x] Brelmont Cost 2026",
        L"      key: Brelmont Cost 2026>   section: Core>x0   entries: 5",
        L"      [x] Estimating",
        L"          key: Brelmont Cost 2026>Estimating>   section: Estimate>x0   entries: 5",
        L"          program: {cost}CostEstimate.exe",
        L"          program: {cost}QuoteWriter.exe",
        priceLibraryBox + L" Price Library  (retained)",
        L"          key: Brelmont Cost 2026>Price Library>   section: Prices>x2   entries: 3",
        L"      [x] Takeoff Bridge  (64-bit)",
        L"          key: Brelmont Cost 2026>Takeoff Bridge>   section: Bridge>x0   entries: 4",
        L"          program: C:\\Program Files\\Brelmont\\Cost 2026\\x64\\TakeoffBridge.exe",
        L"      [x] Help  (flag bit 2)",
        L"          key: Brelmont Cost 2026>Help>   section: Help>x4   entries: 2",
        L"      [x] Update Service  (hidden)",
        L"          key: Brelmont Cost 2026>Update Service>   section: Updater>x1   entries: 3",
        L"          program: {cost}CostUpdate.exe",
    };
}

std::vector<std::wstring> With(std::vector<std::wstring> lines, const std::vector<std::wstring>& more)
{
    // The first list was taken by value, so the caller's lines stay as they were and the longer
    // copy is returned.
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Message 45 names the product and is expected when everything is selected. Message 53 has no
// parameters and is expected as soon as one component is deselected.
const wchar_t kAskAll[] = L"  confirm message 45 [\"Brelmont Cost 2026\"] (remove the whole product?) -> answered yes";
const wchar_t kAskSome[] = L"  confirm message 53 [] (remove the selected components?) -> answered yes";
const wchar_t kMayStart[] = L"Result: the run may start (no selected program is in use)";
const wchar_t kInUse[] = L"Result: the run does not start, a program is in use";
// The quotes keep the key, which contains spaces, in one argument. The closing ">" belongs to the
// key, as it does in the report's key lines.
const wchar_t kDeselectPrices[] = L"--deselect \"Brelmont Cost 2026>Price Library>\"";

std::wstring InUseBox(const std::wstring& program)
{
    // The box carries the bare file name: the cases pass "CostEstimate.exe", not its full path.
    return L"  information message 47 [\"" + program
           + L"\"] (a program of the product is in use: close it first) -> answered yes";
}

std::vector<PreviewCase> Cases()
{
    const std::wstring confirmation = L"Confirmation, every question answered yes:";
    return {
        {"INI product, everything selected, nothing running: the whole report", kCost, L"", L"", 0,
         With(CostReport(L"      [x]"), {confirmation, kAskAll, kMayStart}), true},
        {"INI product, its estimating program running",
         kCost,
         L"",
         L"CostEstimate.exe",
         0,
         {confirmation, kAskAll, InUseBox(L"CostEstimate.exe"), kInUse}},
        {"INI product, one component deselected asks about a part", kCost, kDeselectPrices, L"", 0,
         With(CostReport(L"      [ ]"), {confirmation, kAskSome, kMayStart}), true},
        {"hidden component's program running stops a complete removal",
         kCost,
         L"",
         L"CostUpdate.exe",
         0,
         {confirmation, kAskAll, InUseBox(L"CostUpdate.exe"), kInUse}},
        {"hidden component's program running is not tested for a partial removal",
         kCost,
         kDeselectPrices,
         L"CostUpdate.exe",
         0,
         {confirmation, kAskSome, kMayStart}},
        {"silent run with a program running ends the process without asking",
         kCost,
         L"/silent",
         L"QuoteWriter.exe",
         0,
         {L"Silent:            yes", confirmation, L"  process ends with exit code 0"}},
        {"an unknown node key is refused with the tree",
         kCost,
         L"--deselect \"Brelmont Cost 2026>Nothing>\"",
         L"",
         1,
         {L"Uninstaller:       {cost}BrelmontCost2026.exe",
          L"No component has the key \"Brelmont Cost 2026>Nothing>\" (keys end in \">\"; see the tree below).",
          L"Component tree, 9 nodes ([x] selected for removal):"}},
        {"XML product: record beside it as .xml, its own shared components",
         kSteel,
         L"--no-confirm",
         L"",
         0,
         {L"Uninstaller:       C:\\Program Files (x86)\\Brelmont\\Steel 2026\\BrelmontSteel2026.exe",
          L"Product key:       BrelmontSteel2026",
          L"Display name:      Brelmont Steel 2026",
          L"Silent:            no",
          L"International:     yes",
          L"Record:            C:\\Program Files (x86)\\Brelmont\\Steel 2026\\BrelmontSteel2026.xml (XML, 4 sections)",
          L"Shared record:     C:\\Program Files (x86)\\Brelmont Installation Information\\SharedComponents.isu "
          L"(INI, 3 sections)",
          L"Shared components: yes",
          L"Skin archive:      OvInstallRes.zip",
          L"Pictures:          \"steel1.png\"",
          L"Component tree, 7 nodes ([x] selected for removal):",
          L"  [x] Brelmont Shared  (parent only)",
          L"      key: Brelmont Shared>",
          L"      [x] License Service  (retained, shared)",
          L"          key: Brelmont Shared>License Service>   section: License>x2   entries: 3",
          L"          program: C:\\Program Files (x86)\\Brelmont\\Shared\\LicenseService.exe",
          L"      [x] Steel Sections  (shared)",
          L"          key: Brelmont Shared>Steel Sections>   section: Steel Library>x0   entries: 2",
          L"  [x] Steel Detailing",
          L"      key: Steel Detailing>   section: Steel Detailing>x0   entries: 2",
          L"      [x] Modeller",
          L"          key: Steel Detailing>Modeller>   section: Steel Detailing>Modeller>x0   entries: 2",
          L"      [x] Connections  (retained)",
          L"          key: Steel Detailing>Connections>   section: Steel Detailing>Connections>x2   entries: 2",
          L"      [x] Templates  (hidden)",
          L"          key: Steel Detailing>Templates>   section: Steel Detailing>Templates>x1   entries: 1"},
         true},
    };
}

// True when every expected line occurs in `actual`, in order.
bool InOrder(const std::vector<std::wstring>& expected, const std::vector<std::wstring>& actual)
{
    // One pass with a single cursor: expecting A, C in the report A, B, C moves next from 0 to 1
    // at A, skips B and reaches 2 at C. With C before A the cursor stops at 1 and the answer is
    // false. An empty expectation is met by any report.
    size_t next = 0;
    for (const std::wstring& line : actual) {
        if (next < expected.size() && line == expected[next])
            ++next;
    }
    return next == expected.size();
}

std::wstring SampleFolder()
{
    // Gives an empty string when the variable is not set, which the fixture turns into a failure.
    const char* unixPath = std::getenv("OV_UNINSTALLER_SAMPLES");
    if (!unixPath)
        return std::wstring();
    // Wine's drive Z: normally maps the Unix root, so "/src/samples" becomes "Z:\src\samples\".
    // The final backslash is needed because callers append names directly.
    std::wstring path = L"Z:";
    // Each byte becomes one wide character, so the path is expected to be ASCII. The cast through
    // unsigned char prevents sign extension.
    for (const char* p = unixPath; *p; ++p)
        path += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return path + L"\\";
}

// One of the sample's programs, started and running until the case ends.
class RunningProgram {
public:
    // The stop file lies beside the program, under its full name plus ".stop", so two different
    // programs do not share one.
    explicit RunningProgram(const std::wstring& path) : stop_(path + L".stop")
    {
        // A stop file left by an earlier run would end the program as soon as it started.
        DeleteFileW(stop_.c_str());
        // CreateProcessW may write to its command line, so this has to be a modifiable string. The
        // 60000 makes the program end by itself after a minute even if the destructor never runs.
        std::wstring commandLine = L"\"" + path + L"\" \"" + stop_ + L"\" 60000";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        // On failure process_ stays zeroed and running_ false: the destructor then has nothing to
        // stop and the test sees that the start failed.
        if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process_))
            return;
        // Running means its image is mapped: it can no longer be opened for writing.
        for (int waited = 0; waited < 10000; waited += 50) {
            // Asks for write access without sharing. As long as this succeeds the image is not yet
            // in use; it is tried every 50 ms for up to 10 seconds of waiting.
            HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                running_ = true;
                break;
            }
            // The handle must be closed before the pause, or this check would itself hold the file
            // open while the program starts.
            CloseHandle(file);
            Sleep(50);
        }
    }
    ~RunningProgram()
    {
        // No process was created, so there are no handles to close.
        if (!process_.hProcess)
            return;
        // Creating the file is the signal to stop; its content does not matter. The handle is
        // closed at once because only the file's existence counts.
        HANDLE stop = CreateFileW(stop_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (stop != INVALID_HANDLE_VALUE)
            CloseHandle(stop);
        // The program gets 10 seconds to see the file and leave. Termination is the last resort,
        // so that a stuck program does not block the cases after it.
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        // Comes after the wait: deleted earlier, the file could vanish before the program had
        // noticed it.
        DeleteFileW(stop_.c_str());
    }
    // A copy would close the same process handles a second time.
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool IsRunning() const { return running_; }

private:
    std::wstring stop_;
    PROCESS_INFORMATION process_ = {};
    bool running_ = false;
};

// One installation serves all the cases and is laid down once, since they only read from it. No
// case may therefore leave the sample changed for the next.
class PreviewSampleTest : public ::testing::TestWithParam<PreviewCase> {
protected:
    static void SetUpTestSuite()
    {
        const std::wstring samples = SampleFolder();
        // A failed assertion returns from here with install_ still null. The test body checks for
        // that before using it.
        ASSERT_FALSE(samples.empty()) << "OV_UNINSTALLER_SAMPLES is not set";
        install_ = new SampleInstall(samples, TestProgramFolder());
    }
    static void TearDownTestSuite()
    {
        // Deleting the installation runs its cleanup, and deleting null is harmless when the setup
        // did not get that far.
        delete install_;
        install_ = nullptr;
    }

    static SampleInstall* install_;
};

SampleInstall* PreviewSampleTest::install_ = nullptr;

TEST_P(PreviewSampleTest, ReportsWhatTheUninstallerWouldFindAndAsk)
{
    const PreviewCase& c = GetParam();
    ASSERT_NE(nullptr, install_);
    // Declared outside the block so that the program runs until the test body ends, including when
    // an assertion returns early.
    std::unique_ptr<RunningProgram> running;
    if (!c.running.empty()) {
        // The program is taken from the cost product's folder, so a case for another product
        // cannot name one of its own here.
        running = std::make_unique<RunningProgram>(kCostFolder + c.running);
        ASSERT_TRUE(running->IsRunning()) << Narrow(c.running) << " did not start";
    }

    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // A unique name keeps a report left by another run from being read as this one's.
    const std::wstring report = std::wstring(temp) + UniqueName(L"preview") + L".txt";
    // The previewer runs as a separate process because the model may end it from inside the
    // confirmation. The case's arguments follow --out, which a case must not give again.
    const int exitCode = RunProgram(install_->Previewer(c.product), L"--out \"" + report + L"\" " + c.arguments);
    const std::vector<std::wstring> actual = Lines(ReadUtf8File(report));
    DeleteFileW(report.c_str());

    std::vector<std::wstring> expected;
    // Taken by value because the placeholder is replaced in the copy; the case itself is const.
    for (std::wstring line : c.lines) {
        boost::algorithm::replace_all(line, L"{cost}", kCostFolder);
        expected.push_back(line);
    }
    EXPECT_EQ(c.exitCode, exitCode);
    if (c.whole) {
        EXPECT_EQ(expected, actual) << "expected:\n" << Joined(expected) << "actual:\n" << Joined(actual);
    } else {
        EXPECT_TRUE(InOrder(expected, actual)) << "expected in order:\n"
                                               << Joined(expected) << "actual:\n"
                                               << Joined(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, PreviewSampleTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PreviewCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "INI product, its" becomes "INI_product__its". Names must also
                             // differ after this replacement, since duplicate test names are
                             // refused.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
