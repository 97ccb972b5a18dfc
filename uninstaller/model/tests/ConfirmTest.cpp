// Confirmation before the run: selection states against scripted answers, and the
// in-use test of the components' programs. The model is built in this process for a
// product in a scratch folder; Exit of the scripted controller throws instead of
// ending the process.
#include "OvInstallLog.h"
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"
#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "ScriptedController.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <boost/algorithm/string/replace.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Ends with a backslash because the product key is appended to it directly.
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kDisplayName[] = L"Brelmont Cost 2026";

struct ConfirmCase {
    const char* name;
    bool silent;
    // Lines of the product record; {locked} and {locked2} are programs this test holds
    // open without sharing, {free} an existing program nobody holds, {readonly} one
    // with the read-only attribute, {missing} a path with no file and {folder} an
    // existing folder.
    std::vector<std::wstring> record;
    std::vector<std::wstring> deselect; // node keys
    std::vector<ScriptedBox> script;
    std::wstring outcome; // "true", "false" or "exit <code>"
    bool removeAllAfter;
    std::wstring logLine; // a line the diagnostic log must end up holding, or empty
    // Testing {readonly} clears its read-only attribute; untested it keeps it.
    bool readOnlyTested = false;
    // The product's Uninstall key is there (the product is installed).
    bool uninstallKey = true;
};

const std::vector<std::wstring> kTwo = {L"[A>x0]", L"A=A", L"MainApp={free}", L"[B>x0]", L"B=B"};
const std::vector<std::wstring> kLockedA = {L"[A>x0]", L"A=A", L"MainApp={missing};;{free};{locked}", L"[B>x0]",
                                            L"B=B"};
const std::vector<std::wstring> kFolderA = {L"[A>x0]", L"A=A", L"MainApp={folder}", L"[B>x0]", L"B=B"};
const std::vector<std::wstring> kHiddenLocked = {L"[A>x0]", L"A=A", L"[B>x0]",          L"B=B",
                                                 L"[H>x1]", L"H=H", L"MainApp={locked}"};
// The hidden component comes first in the list, but visible ones are tested first.
const std::vector<std::wstring> kHiddenFirst = {L"[H>x1]", L"H=H", L"MainApp={locked2}",
                                                L"[A>x0]", L"A=A", L"MainApp={locked}"};
const std::vector<std::wstring> kReadOnlyFirst = {L"[A>x0]", L"A=A", L"MainApp={readonly};{locked}", L"[B>x0]", L"B=B"};
const std::vector<std::wstring> kReadOnlyAfterLocked = {L"[A>x0]", L"A=A", L"MainApp={locked};{readonly}", L"[B>x0]",
                                                        L"B=B"};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ConfirmCase> Cases()
{
    return {
        {"nothing selected, OK on 44 leaves with 2",
         false,
         kTwo,
         {L"A>", L"B>"},
         {{L"confirm", 44, {}, 1}},
         L"exit 2",
         false,
         L""},
        {"nothing selected, cancel on 44 stays",
         false,
         kTwo,
         {L"A>", L"B>"},
         {{L"confirm", 44, {}, 2}},
         L"false",
         false,
         L""},
        {"nothing selected, Enter on 44 stays",
         false,
         kTwo,
         {L"A>", L"B>"},
         {{L"confirm", 44, {}, 6}},
         L"false",
         false,
         L""},
        {"nothing selected, silent leaves with 2 at once", true, kTwo, {L"A>", L"B>"}, {}, L"exit 2", false, L""},
        {"no record and no Uninstall key offers only to leave",
         false,
         {},
         {},
         {{L"confirm", 44, {}, 1}},
         L"exit 2",
         false,
         L"",
         false,
         false},
        // What a run killed after its last component leaves: the traces still go.
        {"no record but the Uninstall key asks to remove everything",
         false,
         {},
         {},
         {{L"confirm", 45, {kDisplayName}, 1}},
         L"true",
         true,
         L""},
        {"only hidden components without an Uninstall key count as nothing",
         false,
         {L"[H>x1]", L"H=H"},
         {},
         {{L"confirm", 44, {}, 2}},
         L"false",
         false,
         L"",
         false,
         false},
        {"only hidden components of an installed product ask to remove everything",
         false,
         {L"[H>x1]", L"H=H"},
         {},
         {{L"confirm", 45, {kDisplayName}, 2}},
         L"false",
         false,
         L""},
        {"everything selected, cancel on 45 resets removeAll",
         false,
         kTwo,
         {},
         {{L"confirm", 45, {kDisplayName}, 2}},
         L"false",
         false,
         L""},
        {"everything selected, OK on 45 goes on",
         false,
         kTwo,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}},
         L"true",
         true,
         L""},
        {"everything selected, Enter on 45 goes on",
         false,
         kTwo,
         {},
         {{L"confirm", 45, {kDisplayName}, 6}},
         L"true",
         true,
         L""},
        {"some selected, cancel on 53 stays", false, kTwo, {L"B>"}, {{L"confirm", 53, {}, 2}}, L"false", false, L""},
        {"some selected, Enter on 53 goes on", false, kTwo, {L"B>"}, {{L"confirm", 53, {}, 6}}, L"true", false, L""},
        {"a selected parent-only node still counts as a selection",
         false,
         {L"[B>x0]", L"B=P>B"},
         {L"P>B>"},
         {{L"confirm", 53, {}, 1}},
         L"true",
         false,
         L""},
        {"silent with everything selected asks nothing", true, kTwo, {}, {}, L"true", true, L""},
        {"program held open gives 47 with its file name",
         false,
         kLockedA,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}, {L"info", 47, {L"locked.exe"}, 2}},
         L"false",
         false,
         L""},
        {"silent, program held open: log line and exit 0",
         true,
         kLockedA,
         {},
         {},
         L"exit 0",
         true,
         L"<i> {locked} is in use."},
        {"a folder named as a program is in use",
         false,
         kFolderA,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}, {L"info", 47, {L"ToolsDir"}, 2}},
         L"false",
         false,
         L""},
        {"a deselected component's program is not tested",
         false,
         kLockedA,
         {L"A>"},
         {{L"confirm", 53, {}, 1}},
         L"true",
         false,
         L""},
        {"hidden component tested when everything is removed",
         false,
         kHiddenLocked,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}, {L"info", 47, {L"locked.exe"}, 2}},
         L"false",
         false,
         L""},
        {"hidden component not tested on a partial removal",
         false,
         kHiddenLocked,
         {L"B>"},
         {{L"confirm", 53, {}, 1}},
         L"true",
         false,
         L""},
        {"visible components are tested before hidden ones",
         false,
         kHiddenFirst,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}, {L"info", 47, {L"locked.exe"}, 2}},
         L"false",
         false,
         L""},
        {"a tested program loses its read-only attribute",
         false,
         kReadOnlyFirst,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}, {L"info", 47, {L"locked.exe"}, 2}},
         L"false",
         false,
         L"",
         true},
        {"testing stops at the first program in use",
         false,
         kReadOnlyAfterLocked,
         {},
         {{L"confirm", 45, {kDisplayName}, 1}, {L"info", 47, {L"locked.exe"}, 2}},
         L"false",
         false,
         L"",
         false},
        {"a deselected component's programs are left untouched",
         false,
         kReadOnlyFirst,
         {L"A>"},
         {{L"confirm", 53, {}, 1}},
         L"true",
         false,
         L"",
         false},
    };
}

class ConfirmTest : public ::testing::TestWithParam<ConfirmCase> {
protected:
    // A line written to a log that is not open is dropped, so the log is opened once before the
    // first row; the silent in-use row reads its line back from the file.
    static void SetUpTestSuite() { OvInstallLog::Instance()->Open(); }
};

TEST_P(ConfirmTest, AsksAndChecksAsTheSelectionRequires)
{
    const ConfirmCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvConf");
    std::unique_ptr<ScratchKey> uninstallKey;
    if (c.uninstallKey) {
        uninstallKey.reset(new ScratchKey(kUninstallRoot + key));
        uninstallKey->SetString(L"DisplayName", kDisplayName);
    }

    const std::wstring locked = folder.Path() + L"locked.exe";
    const std::wstring locked2 = folder.Path() + L"locked2.exe";
    const std::wstring free = folder.Path() + L"free.exe";
    const std::wstring readOnly = folder.Path() + L"readonly.exe";
    const std::wstring toolsDir = folder.Path() + L"ToolsDir";
    for (const std::wstring& program : {locked, locked2, free, readOnly})
        WriteUtf8File(program, L"MZ");
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryW(toolsDir.c_str(), nullptr));
    auto holdOpen = [](const std::wstring& path) {
        return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };
    HANDLE held = holdOpen(locked);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    HANDLE held2 = holdOpen(locked2);
    ASSERT_NE(INVALID_HANDLE_VALUE, held2);

    auto fill = [&](std::wstring text) {
        boost::algorithm::replace_all(text, L"{locked}", locked);
        boost::algorithm::replace_all(text, L"{locked2}", locked2);
        boost::algorithm::replace_all(text, L"{free}", free);
        boost::algorithm::replace_all(text, L"{readonly}", readOnly);
        boost::algorithm::replace_all(text, L"{missing}", folder.Path() + L"missing.exe");
        boost::algorithm::replace_all(text, L"{folder}", toolsDir);
        return text;
    };
    std::vector<std::wstring> record;
    for (const std::wstring& line : c.record)
        record.push_back(fill(line));
    if (!record.empty())
        WriteAnsiLines(folder.Path() + key + L".isu", record);

    OvUninstallModel model(c.silent, folder.Path() + key + L".exe");
    model.Load();
    for (const std::wstring& nodeKey : c.deselect) {
        bool found = false;
        for (int i = 0; i < model.GetNodeCount(); ++i) {
            if (model.GetNode(i)->GetKey() == nodeKey) {
                model.GetNode(i)->SetSelected(false);
                found = true;
            }
        }
        ASSERT_TRUE(found) << Narrow(nodeKey);
    }

    ScriptedController controller(c.script);
    model.SetUIController(&controller);
    std::wstring outcome;
    try {
        outcome = model.ConfirmUninstall() ? L"true" : L"false";
    } catch (const ScriptedExit& exit) {
        outcome = L"exit " + std::to_wstring(exit.exitCode);
    }
    model.SetUIController(nullptr);
    CloseHandle(held);
    CloseHandle(held2);

    EXPECT_EQ(Narrow(c.outcome), Narrow(outcome));
    EXPECT_EQ(c.removeAllAfter, model.IsRemoveAll());
    const DWORD attributes = GetFileAttributesW(readOnly.c_str());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_EQ(!c.readOnlyTested, (attributes & FILE_ATTRIBUTE_READONLY) != 0);
    const auto expectedBoxes = ScriptedController::Describe(c.script);
    const auto shownBoxes = ScriptedController::Describe(controller.Shown());
    EXPECT_EQ(expectedBoxes, shownBoxes) << "expected:\n" << Joined(expectedBoxes) << "shown:\n" << Joined(shownBoxes);
    if (!c.logLine.empty()) {
        const std::wstring log = ReadCodePageFile(DayLogPath(), 936);
        EXPECT_NE(std::wstring::npos, log.find(fill(c.logLine) + L"\r\n")) << Narrow(fill(c.logLine));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ConfirmCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and wants each name once. "nothing selected, cancel
                             // on 44 stays" becomes "nothing_selected__cancel_on_44_stays", so two
                             // rows must differ in more than punctuation.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
