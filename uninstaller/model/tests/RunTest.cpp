// The uninstall run on products laid out in Wine's file system and registry: every
// kind of entry, the clean-up passes, the product's traces, progress messages to a
// stand-in progress window, a silent run killed halfway and started again, and a
// product key that names nothing.
#include "ControllerRegistration.h"
#include "FileHelpers.h"
#include "HelperProcess.h"
#include "KillSwitch.h"
#include "MessageWindow.h"
#include "OvInstallLog.h"
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"
#include "OvUninstallProgress.h"
#include "PathHelpers.h"
#include "ProbeRun.h"
#include "RegistryValueRestorer.h"
#include "RegistryProbe.h"
#include "RestartDeletions.h"
#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "ScriptedController.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace rp = registryprobe;

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t kSharedDlls[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const wchar_t kHklm[] = L"HKEY_LOCAL_MACHINE";

// Joins the fields of one record entry: {"a", "b", "c"} with separator '|' gives "a|b|c". An empty
// field still gets its separator, so the positions of later fields hold.
std::wstring F(std::initializer_list<std::wstring> fields, wchar_t separator)
{
    std::wstring text;
    bool first = true;
    for (const std::wstring& field : fields) {
        text += (first ? L"" : std::wstring(1, separator)) + field;
        first = false;
    }
    return text;
}

// True for files and folders alike. Any failure to read the attributes counts as absence.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The path has to hold a backslash: without one, rfind returns npos and the whole path would be
// created as a folder.
void MakeFile(const std::wstring& path)
{
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    CreateFolderTree(folder);
    WriteUtf8File(path, L"installed");
}

// Returns the current log's lines without their 12-character prefix, so that tests can compare
// text that does not change from run to run. The log may also hold lines of earlier tests.
std::vector<std::wstring> LogLines()
{
    std::vector<std::wstring> lines;
    for (std::wstring line : Lines(ReadCodePageFile(OvInstallLog::Instance()->FileName(), 936))) {
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // A line that starts with '[' or has 12 characters or fewer is kept whole. Of a
        // 40-character line with the prefix, the last 28 characters remain.
        lines.push_back(line.size() > 12 && line[0] != L'[' ? line.substr(12) : line);
    }
    return lines;
}

// The lines that mark the engine's stages, in the order they were written.
std::vector<std::wstring> StageLines(const std::vector<std::wstring>& lines)
{
    std::vector<std::wstring> stages;
    for (const std::wstring& line : lines) {
        // The begin line has to be asked for separately, because it is the one stage line without
        // the word "Finished".
        if (line.find(L"Finished") != std::wstring::npos
            || line.find(L"DoUninstallComponent begin:") != std::wstring::npos)
            stages.push_back(line);
    }
    return stages;
}

// The ten stage lines expected for one component, in the engine's order. The ident is the section
// name without brackets, such as "Bridge>x0"; only the first line carries it, so the two
// components' blocks differ there alone.
std::vector<std::wstring> ComponentStages(const std::wstring& ident)
{
    return {L"<i> DoUninstallComponent begin:" + ident,
            L"<i> readSectionKeyValue Finished",
            L"<i> doUnSysEnvs Finished",
            L"<i> doExecutes Finished",
            L"<i> doDeleteLinkFiles Finished",
            L"<i> doDeleteRegValues Finished",
            L"<i> doDeleteRegKeys Finished",
            L"<i> doDeleteFiles Finished",
            L"<i> doDeletePaths Finished",
            L"<i> DoUninstallComponent Finished"};
}

// A product of two 64-bit components recording every kind of entry, laid out in a
// scratch folder, its registry and its Uninstall key.
class EveryKindProduct {
public:
    // Lays out everything before the record is written. The state is chosen so that each entry
    // leaves a visible result: something removed, something kept, or something put off until the
    // clean-up.
    EveryKindProduct()
        : key_(UniqueName(L"OvRun")), uninstall_(kUninstallRoot + key_), regPath_(L"Software\\" + key_),
          reg32_(regPath_), reg64_(regPath_, KEY_WOW64_64KEY), oldVer_(L"Software\\" + key_ + L"Old"),
          variable_(UniqueName(L"OvRunPath")), folder_(scratch_.Path())
    {
        // Two separators are in use: U+0001 between the fields of environment, INI and Execute
        // entries, U+007F between those of registry entries.
        const wchar_t s1 = L'\x0001';
        const wchar_t s7 = L'\x007F';
        app_ = folder_ + L"Prod\\";
        link_ = folder_ + L"Desktop\\Prod.lnk";
        uninstall_.SetString(L"DisplayName", L"Run Test Product");
        uninstall_.SetString(L"LinkFile", link_);
        MakeFile(link_);
        // The value that %OLDVERVALUE% in the first Execute entry stands for. The test later looks
        // for "/from:7.2" in what the helper recorded.
        oldVer_.SetString(L"Version", L"7.2");
        // Three pieces, of which the record names the middle one. The variables in the text are
        // left unexpanded so that the test can tell whether the other two pieces and the value's
        // type come through unchanged.
        rp::SetText(HKEY_LOCAL_MACHINE, kEnvironment, variable_,
                    L"%SystemRoot%\\system32;%ProgramFiles%\\Prod\\bin;%SystemRoot%", REG_EXPAND_SZ);

        for (const wchar_t* file : {L"core.dll", L"last.dll", L"text3.dll", L"keep0.dat", L"keep1.dat", L"ask1.dll",
                                    L"ask2.dll", L"Sub\\Deep\\data.bin", L"Sub\\note.txt"})
            MakeFile(app_ + file);
        // A recorded folder that holds no recorded file: the folder step's own.
        CreateFolderTree(app_ + L"Plugins\\Empty");
        // One count is a number and the other a text, to cover both forms. last.dll falls from 1
        // to 0 and goes with its value; text3.dll falls from 3 to 2 and stays.
        rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, app_ + L"last.dll", 1);
        rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, app_ + L"text3.dll", L"3");
        // The file starts with a section the record does not mention. After the run it has just
        // two lines, the [Paths] section and the restored Home value.
        WriteAnsiLines(folder_ + L"prod.ini", {L"[User]", L"Name=someone"});
        MakeFile(folder_ + L"Links\\Prod Help.lnk");

        // Both registry views get the same keys and values, so that the test can tell an entry
        // undone in both from one undone in a single view.
        for (ScratchKey* key : {&reg32_, &reg64_}) {
            key->SetString(L"InstallDir", L"x");
            key->SetString(L"Earlier", L"x");
            key->AddSubkey(L"Settings");
            key->AddSubkey(L"Parent\\Child");
            key->AddSubkey(L"Earlier");
        }
        rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Settings", L"Window", L"1");
        rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Settings", L"Window", L"1", REG_SZ, KEY_WOW64_64KEY);
        // Data is written to one view only. Parent\Child therefore still holds a value there when
        // its key entry is reached, while its twin in the 64-bit view is empty and can be deleted
        // at once.
        rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Parent\\Child", L"Data", L"1");

        const std::wstring helper = HelperProcess::DefaultProgram();
        waited_ = folder_ + L"waited.txt";
        started_ = folder_ + L"started.txt";
        // Order matters here. Bridge comes last and so runs first, when Settings and Parent\Child
        // still hold the values that Main deletes later; its CreateKey entries for them can only
        // succeed in the clean-up. In "\x7fx64" the escape ends before the second x, which is no
        // hex digit.
        const std::vector<std::wstring> record = {
            L"[Main>x0]",
            L"Main=Prod>Main\x7fx64",
            F({variable_, L"%ProgramFiles%\\Prod\\bin", L"1"}, s1) + L"=SystemEnvironments",
            F({folder_ + L"prod.ini", L"Paths", L"Home", L"C:\\Old", L"0", L"0"}, s1) + L"=WriteINIs",
            F({folder_ + L"gone.ini", L"X", L"Y", L"1", L"0", L"1"}, s1) + L"=WriteINIs",
            L"Software\\" + key_ + L"Old=OldVerKey",
            F({helper, L"record \"" + waited_ + L"\" /uninstall /from:%OLDVERVALUE%", L"1", L"0"}, s1) + L"=Execute",
            F({helper, L"record \"" + started_ + L"\" /quiet", L"0", L"1"}, s1) + L"=Execute",
            F({helper, L"malformed"}, s1) + L"=Execute",
            folder_ + L"Links\\Prod Help.lnk=LNK",
            F({kHklm, regPath_ + L"\\Settings", L"Window"}, s7) + L"=REG",
            F({kHklm, regPath_ + L"\\Parent\\Child", L"Data"}, s7) + L"=REG",
            app_ + L"core.dll=FileCopy",
            app_ + L"last.dll=FileCopy3",
            app_ + L"text3.dll=FileCopy3",
            app_ + L"keep0.dat=FileCopy0",
            app_ + L"keep1.dat=FileCopy1",
            app_ + L"ask1.dll=FileCopy11",
            app_ + L"ask2.dll=FileCopy11",
            app_ + L"Sub\\Deep\\data.bin=FileCopy2",
            app_ + L"Sub\\note.txt=FileCopy",
            app_ + L"Sub=CreateFolder",
            app_ + L"Sub\\Deep=CreateFolder",
            app_ + L"Plugins=CreateFolder",
            app_ + L"Plugins\\Empty=CreateFolder",
            L"[Bridge>x0]",
            L"Bridge=Prod>Bridge\x7fx64",
            F({kHklm, regPath_, L"InstallDir"}, s7) + L"=REG",
            F({kHklm, regPath_, L"Earlier"}, s7) + L"=OldVerREG",
            F({kHklm, regPath_ + L"\\Parent"}, s7) + L"=CreateKey",
            F({kHklm, regPath_ + L"\\Parent\\Child"}, s7) + L"=CreateKey",
            F({kHklm, regPath_ + L"\\Settings"}, s7) + L"=CreateKey",
            F({kHklm, regPath_ + L"\\Earlier"}, s7) + L"=OldVerCreateKey",
        };
        // The record has to lie beside the program path and share its title, since that is where
        // the model looks for it.
        WriteAnsiLines(RecordPath(), record);
    }
    // The environment and SharedDLLs keys belong to the whole machine and have no ScratchKey here,
    // so their values are taken out by hand. After a full run last.dll's value is already gone;
    // this covers a run that stopped early.
    ~EveryKindProduct()
    {
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kEnvironment, variable_);
        for (const wchar_t* file : {L"last.dll", L"text3.dll"})
            rp::DeleteValue(HKEY_LOCAL_MACHINE, kSharedDlls, app_ + file);
    }

    // No program is copied to this path. The model receives it as text and takes the product key
    // and the record's place from it.
    std::wstring ExecutablePath() const { return folder_ + key_ + L".exe"; }
    std::wstring RecordPath() const { return folder_ + key_ + L".isu"; }

    // Members are constructed in this order, and the constructor relies on it: key_ comes before
    // uninstall_, regPath_ and oldVer_, regPath_ before the two views' keys, and scratch_ before
    // folder_.
    std::wstring key_;
    ScratchFolder scratch_;
    ScratchKey uninstall_;
    std::wstring regPath_;
    ScratchKey reg32_;
    ScratchKey reg64_;
    ScratchKey oldVer_;
    std::wstring variable_;
    std::wstring folder_;
    std::wstring app_;
    std::wstring link_;
    std::wstring waited_;
    std::wstring started_;
};

TEST(RunUninstall, EveryKindOfEntryIsUndoneAndTheProductsTracesGo)
{
    EveryKindProduct product;
    // The two FileCopy11 entries each ask before deleting. Answer 1 lets ask1.dll go and answer 2
    // keeps ask2.dll, as the file checks below show.
    ScriptedController controller(
        {{L"confirm", 22, {product.app_ + L"ask1.dll"}, 1}, {L"confirm", 22, {product.app_ + L"ask2.dll"}, 2}});
    ControllerRegistration registration(controller);
    MessageWindow window;
    int updatesWhileWaiting = 0;
    // Counts only updates (lParam 0) that arrive while the controller's loop is waiting. They show
    // that the window is still served while a worker is busy.
    window.SetHook([&](const MessageWindow::Received& item) {
        if (item.message == WM_USER + 1 && item.lParam == 0 && controller.Loop().IsWaiting())
            ++updatesWhileWaiting;
    });
    // The progress object is shared by the whole process, so the window has to be detached again
    // before it is destroyed at the end of the test.
    OvUninstallProgress::Instance()->SetWindow(window.Handle());

    OvUninstallModel model(false, product.ExecutablePath());
    model.Load();
    model.SetRemoveAll(true);
    model.RunUninstall();
    // Messages posted near the end of the run may still be queued; they are delivered here, while
    // the window is attached, so that the counts below are complete.
    MessageWindow::Pump();
    OvUninstallProgress::Instance()->SetWindow(nullptr);

    EXPECT_EQ(ScriptedController::Describe(controller.Shown()),
              ScriptedController::Describe({{L"confirm", 22, {product.app_ + L"ask1.dll"}, 1},
                                            {L"confirm", 22, {product.app_ + L"ask2.dll"}, 2}}));
    // Environment: the piece went, type and the unexpanded rest stayed.
    EXPECT_EQ(rp::ValueType(HKEY_LOCAL_MACHINE, kEnvironment, product.variable_), static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, kEnvironment, product.variable_), L"%SystemRoot%\\system32;%SystemRoot%");
    // INI: a fresh file with the restored value; the other one deleted.
    EXPECT_EQ(Lines(ReadCodePageFile(product.folder_ + L"prod.ini", CP_ACP)).size(), 2u);
    EXPECT_FALSE(Exists(product.folder_ + L"gone.ini"));
    // Programs: the waited one had ended with the old version, the other ran too.
    const std::vector<std::wstring> waited = Lines(ReadUtf8File(product.waited_));
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(waited.size(), 1u);
    // The placeholder was replaced with the old version's value 7.2 before the helper was started.
    EXPECT_NE(waited[0].find(L"/uninstall /from:7.2"), std::wstring::npos);
    // The run does not wait for this program, so it may still be writing. The test gives it up to
    // 600 times 50 ms, which is 30 seconds.
    for (int i = 0; i < 600 && ReadUtf8File(product.started_).empty(); ++i)
        Sleep(50);
    EXPECT_EQ(Lines(ReadUtf8File(product.started_)).size(), 1u);
    // Shortcuts: the component's and the product's, with their emptied folders.
    EXPECT_FALSE(Exists(product.folder_ + L"Links"));
    EXPECT_FALSE(Exists(product.folder_ + L"Desktop"));
    // Registry: values in both views, keys deleted or retried by the clean-up pass.
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, product.regPath_ + L"\\Settings"));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, product.regPath_ + L"\\Settings", KEY_WOW64_64KEY));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, product.regPath_ + L"\\Parent"));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, product.regPath_ + L"\\Parent", KEY_WOW64_64KEY));
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, product.regPath_, L"InstallDir"));
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, product.regPath_, L"InstallDir", KEY_WOW64_64KEY));
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, product.regPath_, L"Earlier"));
    // The OldVer entries are undone in one view only, even in a component marked x64: the Earlier
    // value and the Earlier key both survive in the 64-bit view.
    EXPECT_TRUE(rp::ValueExists(HKEY_LOCAL_MACHINE, product.regPath_, L"Earlier", KEY_WOW64_64KEY));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, product.regPath_ + L"\\Earlier"));
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, product.regPath_ + L"\\Earlier", KEY_WOW64_64KEY));
    const std::vector<std::wstring> keys = model.GetComponentKeys();
    // Parent in both views, Parent\Child (its value only in the 32-bit view), Settings in both views.
    EXPECT_EQ(keys.size(), 5u) << Joined(keys);
    // Files: what the flags keep stays, counts lowered.
    for (const wchar_t* file : {L"core.dll", L"last.dll", L"ask1.dll", L"Sub", L"Plugins"})
        EXPECT_FALSE(Exists(product.app_ + file)) << Narrow(file);
    // Each file stays for its own reason: text3.dll because its count is still 2, keep0.dat and
    // keep1.dat because of their FileCopy0 and FileCopy1 entries, ask2.dll because of the answer
    // 2.
    for (const wchar_t* file : {L"text3.dll", L"keep0.dat", L"keep1.dat", L"ask2.dll"})
        EXPECT_TRUE(Exists(product.app_ + file)) << Narrow(file);
    EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, kSharedDlls, product.app_ + L"text3.dll"), L"2");
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, kSharedDlls, product.app_ + L"last.dll"));
    // The product's own traces.
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + product.key_));
    // Only the product's subkey may go. The key above it is shared with every other installed
    // product.
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
    EXPECT_FALSE(Exists(product.RecordPath()));

    // The log: both components' stages in order, Bridge (last in the list) first.
    std::vector<std::wstring> expected = ComponentStages(L"Bridge>x0");
    const std::vector<std::wstring> main = ComponentStages(L"Main>x0");
    expected.insert(expected.end(), main.begin(), main.end());
    const std::vector<std::wstring> lines = LogLines();
    const std::vector<std::wstring> stages = StageLines(lines);
    // Earlier tests may have written stages to the same log, so only the last 20 are compared. The
    // assertion guards the iterator arithmetic, which would otherwise reach before the start of a
    // shorter list.
    ASSERT_GE(stages.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(stages.end() - static_cast<std::ptrdiff_t>(expected.size()), stages.end()),
              expected)
        << Joined(stages);
    // Written for the Execute entry that has two fields where the others have four. The run
    // reports it and goes on.
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"<!> Uninstall Execute Param Error"), lines.end());

    // Progress: a finished message last; updates also reached the window while the
    // workers ran in the nested loop.
    ASSERT_FALSE(window.ReceivedMessages().empty());
    EXPECT_EQ(window.ReceivedMessages().back().lParam, 1);
    EXPECT_EQ(window.Count(WM_USER + 1, 1), 1);
    // Zero would mean that every update had waited until the workers were done.
    EXPECT_GT(updatesWhileWaiting, 0);
    EXPECT_GE(controller.LoopRuns(), 3) << "file and folder workers, the waited program";
}

// The total counts the lines below the section header: 249 folder entries and the component's own
// line make 250. With 249 entries done, a step of 2 posts at 2, 4 and so on up to 248, which is
// 124 updates, and one more for 0. With 10 entries a step of 1 posts 10 and the one for 0.
TEST(RunUninstall, ProgressTotalIsTheRecordsEntriesAndSilentRunsPostOnlyTheEnd)
{
    struct Case {
        bool silent;
        int folders;
        int total;
        int updates; // SetDone(0) and every multiple of the step
    } cases[] = {
        {false, 249, 250, 1 + 124},
        {false, 10, 11, 1 + 10},
        {true, 249, 250, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + (c.silent ? " silent" : ""));
        ScratchFolder folder;
        const std::wstring key = UniqueName(L"OvProgress");
        std::vector<std::wstring> record = {L"[A>x0]", L"A=P>A"};
        // None of these folders exists. An entry with nothing to remove still counts as done,
        // which lets the test have many entries without laying anything out.
        for (int i = 0; i < c.folders; ++i)
            record.push_back(folder.Path() + L"missing" + std::to_wstring(i) + L"=CreateFolder");
        WriteAnsiLines(folder.Path() + key + L".isu", record);
        ScratchKey uninstall(kUninstallRoot + key);
        ScriptedController controller({});
        ControllerRegistration registration(controller);
        MessageWindow window;
        // Held in a variable because the counts are read from it after the run has ended and the
        // window is detached.
        const auto progress = OvUninstallProgress::Instance();
        progress->SetWindow(window.Handle());

        OvUninstallModel model(c.silent, folder.Path() + key + L".exe");
        model.Load();
        model.SetRemoveAll(true);
        model.RunUninstall();
        MessageWindow::Pump();
        progress->SetWindow(nullptr);

        EXPECT_EQ(progress->GetTotal(), c.total);
        // The component's own line is in the total but is never counted as done, so the run ends
        // one short of the total.
        EXPECT_EQ(progress->GetDone(), c.folders);
        EXPECT_EQ(window.Count(WM_USER + 1, 0), c.updates);
        // The end is posted once in every case, also by a silent run that posted no updates.
        EXPECT_EQ(window.Count(WM_USER + 1, 1), 1);
    }
}

TEST(RunUninstall, ASilentRunKilledAfterItsFirstComponentRemovesTheRestWhenStartedAgain)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvKilled");
    ScratchKey uninstall(kUninstallRoot + key);
    // The helper leaves this file when it ends its parent. Its presence tells the helper to let
    // the second run go on.
    const std::wstring marker = folder.Path() + L"killed.txt";
    const std::wstring first = folder.Path() + L"First\\first.dll";
    const std::wstring second = folder.Path() + L"Second\\second.dll";
    MakeFile(first);
    MakeFile(second);
    // Components run last to first: Second goes, then First's program ends the run.
    WriteAnsiLines(folder.Path() + key + L".isu",
                   {L"[First>x0]", L"First=P>First",
                    F({HelperProcess::DefaultProgram(), L"kill-parent-once \"" + marker + L"\"", L"1", L"0"}, L'\x0001')
                        + L"=Execute",
                    first + L"=FileCopy", folder.Path() + L"First=CreateFolder", L"[Second>x0]", L"Second=P>Second",
                    second + L"=FileCopy", folder.Path() + L"Second=CreateFolder"});
    ProbeRun probe(key, folder.Path());

    // The probe returns 3 only when the model's run comes back to it, so any other code shows that
    // the process was ended midway.
    EXPECT_NE(probe.Run(L"run", L"/silent"), 3) << "the program ended the run";
    EXPECT_TRUE(Exists(marker));
    EXPECT_FALSE(Exists(second)) << "the first component was removed";
    EXPECT_TRUE(Exists(first));
    // The record is saved after each component, not once at the end. That is why a new run starts
    // with First alone and does not go through Second again.
    const std::wstring left = ReadCodePageFile(folder.Path() + key + L".isu", CP_ACP);
    EXPECT_EQ(left.find(L"[Second"), std::wstring::npos) << "saved without the removed component";
    EXPECT_NE(left.find(L"[First>x0]"), std::wstring::npos);
    // The product still counts as installed until its last component is gone, so the key is kept
    // for the next run.
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key));

    // First's program is started again, finds its marker and returns. The run then gets to First's
    // file and folder, and finally to the product's traces.
    EXPECT_EQ(probe.Run(L"run", L"/silent"), 3);
    EXPECT_EQ(probe.Output(), L"run=1\n");
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(folder.Path() + L"First"));
    EXPECT_FALSE(Exists(folder.Path() + key + L".isu"));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key));
}

TEST(RunUninstall, AnUninstallKeyWithNoComponentLeftGoesWithTheProductsTraces)
{
    // What a run killed after its last component leaves, and what no record gives.
    const struct {
        const char* what;
        std::vector<std::wstring> record; // none: no record file
        bool hidden;                      // the record holds one hidden component
    } cases[] = {
        {"no record", {}, false},
        {"a record without sections", {L"; nothing left"}, false},
        {"a record the reader rejects", {L"[A>x0]", L"no equals sign"}, false},
        {"only a hidden component", {L"[H>x1]", L"H=P>H", L"{file}=FileCopy"}, true},
    };
    for (const auto& c : cases) {
        // Every check in the loop is shared by four cases; this names the one that failed.
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::wstring key = UniqueName(L"OvTraces");
        ScratchKey uninstall(kUninstallRoot + key);
        const std::wstring link = folder.Path() + L"Desktop\\Product.lnk";
        const std::wstring file = folder.Path() + L"App\\hidden.dll";
        MakeFile(link);
        MakeFile(file);
        // Makes the shortcut one of the product's traces, to be removed although no record entry
        // names it.
        uninstall.SetString(L"LinkFile", link);
        std::vector<std::wstring> record;
        // The file's path is known only now, so the table holds {file} in its place. Other lines
        // are passed on as they are.
        for (std::wstring line : c.record)
            record.push_back(line == L"{file}=FileCopy" ? file + L"=FileCopy" : line);
        // An empty list leaves the record file out altogether, which is the first case.
        if (!record.empty())
            WriteAnsiLines(folder.Path() + key + L".isu", record);
        ProbeRun probe(key, folder.Path());

        EXPECT_EQ(probe.Uninstall(), 3);
        EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key));
        EXPECT_FALSE(Exists(link));
        EXPECT_FALSE(Exists(folder.Path() + key + L".isu"));
        // In the first three cases no usable entry names the file, so it has to survive. In the
        // last one the hidden component owns it and it is deleted.
        EXPECT_EQ(Exists(file), !c.hidden) << "a hidden component goes with the rest";
    }
}

// Takes two runs. The first removes section B, which holds the node P>A, and keeps the Uninstall
// key because section A is still in the record; the second finds A alone and finishes.
TEST(RunUninstall, ACompleteRemovalKeepsTheTracesWhileAComponentIsLeftAndTheNextRunEndsIt)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvLeft");
    ScratchKey uninstall(kUninstallRoot + key);
    const std::wstring first = folder.Path() + L"App\\first.dll";
    const std::wstring second = folder.Path() + L"App\\second.dll";
    MakeFile(first);
    MakeFile(second);
    // Both sections give the node P>A, which keeps the later one: a complete
    // removal takes only that, and the earlier one is still in the record.
    WriteAnsiLines(folder.Path() + key + L".isu",
                   {L"[A>x0]", L"A=P>A", first + L"=FileCopy", L"[B>x0]", L"B=P>A", second + L"=FileCopy"});
    ProbeRun probe(key, folder.Path());

    EXPECT_EQ(probe.Uninstall(), 3);
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key)) << "the product is not gone yet";
    // The remaining section is what makes the second run possible, so it has to be in the saved
    // record and not just in memory.
    EXPECT_NE(ReadCodePageFile(folder.Path() + key + L".isu", CP_ACP).find(L"[A>x0]"), std::wstring::npos);

    EXPECT_EQ(probe.Uninstall(), 3);
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key));
    EXPECT_FALSE(Exists(folder.Path() + key + L".isu"));
}

TEST(RunUninstall, AKeyLeftForTheCleanUpIsRetriedByTheNextRunAfterAKillBeforeTheCleanUp)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvPending");
    ScratchKey uninstall(kUninstallRoot + key);
    // The key that one component owns and whose only value another one owns. Neither can finish
    // the removal alone, so it falls to the clean-up.
    const std::wstring settings = L"Software\\" + key + L"\\Settings";
    ScratchKey product(L"Software\\" + key);
    // Runs last to first: Key finds Settings still holding Window and leaves it to
    // the clean-up after the last component; Value then deletes Window.
    const std::vector<std::wstring> record = {
        L"[Value>x0]", L"Value=P>Value", F({kHklm, settings, L"Window"}, L'\x007F') + L"=REG",
        L"[Key>x0]",   L"Key=P>Key",     F({kHklm, settings}, L'\x007F') + L"=CreateKey"};
    // Called before the traced run and again before the killed one. Both start from the same
    // state, so a change number read from the first trace means the same change in the second run.
    auto layDown = [&]() {
        rp::SetText(HKEY_LOCAL_MACHINE, settings, L"Window", L"1");
        WriteAnsiLines(folder.Path() + key + L".isu", record);
    };
    ProbeRun probe(key, folder.Path());
    const std::wstring trace = folder.Path() + L"trace.txt";
    layDown();
    // A kill number of 0 lets the run finish. Its only purpose is to learn the number of the
    // change to stop at.
    ASSERT_EQ(probe.Uninstall(0, trace), 3);
    ASSERT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, settings));
    // The change that deletes Settings: the clean-up's, after both components.
    unsigned cleanUp = 0;
    // Each line starts with its change number, and stoul stops at the tab after it: a line
    // beginning "41", a tab and "RegDeleteKeyExW" gives 41. The last match wins, so an earlier
    // attempt on the same key does not count.
    for (const std::wstring& line : Lines(ReadUtf8File(trace))) {
        if (line.find(L"\tRegDeleteKeyExW\t") != std::wstring::npos && line.find(L"\\Settings") != std::wstring::npos)
            cleanUp = static_cast<unsigned>(std::stoul(line));
    }
    // A 0 here would mean "never kill" in the next run, and the test would then prove nothing.
    ASSERT_NE(cleanUp, 0u) << Narrow(ReadUtf8File(trace));

    // The first run took the key; the handle the scratch key holds is of no use now.
    rp::SetText(HKEY_LOCAL_MACHINE, kUninstallRoot + key, L"DisplayName", L"again");
    layDown();
    EXPECT_EQ(probe.Uninstall(cleanUp), static_cast<int>(killswitch::kKilledExitCode));
    // The run ended just before this deletion. The key is still there but already empty, which
    // shows that the kill fell between the components and the clean-up.
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, settings));
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, settings, L"Window")) << "both components were done";
    // No kill number this time. The key's entry must have outlived the killed run, or nothing
    // would lead this one to Settings.
    EXPECT_EQ(probe.Uninstall(), 3);
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, settings));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key));
    EXPECT_FALSE(Exists(folder.Path() + key + L".isu"));
}

TEST(RunUninstall, WhatMustNotHappenTwiceHappensOnceWhereverTheRunWasKilled)
{
    const wchar_t s1 = L'\x0001';
    const struct {
        // Selects the entry under test, the checks made after each round, and for the INI file
        // also the second component's entry.
        const char* what;
        int component; // 0 environment, 1 program, 2 INI file
    } cases[] = {
        {"a piece another owner holds too is taken out of the variable once", 0},
        {"a program waited for runs at most once", 1},
        {"an INI file two components write back into keeps both values", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::wstring key = UniqueName(L"OvOnce");
        const std::wstring uninstallKey = kUninstallRoot + key;
        const std::wstring variable = key + L"Path";
        const std::wstring marker = folder.Path() + L"runs.txt";
        const std::wstring ini = folder.Path() + L"Ini\\app.ini";
        // Components run last to first: B, then A.
        std::vector<std::wstring> record = {L"[A>x0]", L"A=P>A"};
        if (c.component == 0)
            record.push_back(F({variable, L"C:\\P\\bin", L"1"}, s1) + L"=SystemEnvironments");
        if (c.component == 1)
            record.push_back(F({HelperProcess::DefaultProgram(), L"record \"" + marker + L"\"", L"1", L"0"}, s1)
                             + L"=Execute");
        if (c.component == 2)
            record.push_back(F({ini, L"Paths", L"Home", L"C:\\Old", L"0", L"0"}, s1) + L"=WriteINIs");
        // Both components also own a file in every case, so there are kill points before, between
        // and after the steps that matter.
        record.push_back(folder.Path() + L"A\\a.dll=FileCopy");
        record.push_back(L"[B>x0]");
        record.push_back(L"B=P>B");
        if (c.component == 2)
            record.push_back(F({ini, L"Paths", L"Data", L"D:\\Old", L"0", L"0"}, s1) + L"=WriteINIs");
        record.push_back(folder.Path() + L"B\\b.dll=FileCopy");
        ProbeRun probe(key, folder.Path());

        int killPoints = 0;
        bool finished = false;
        // Kills the run before its first change, then before its second, and so on, each time from
        // a fresh layout. The loop ends when a run finishes before reaching its kill number; the
        // limit of 200 only keeps a run that never finishes from looping on.
        for (unsigned killAt = 1; killAt < 200 && !finished; ++killAt) {
            SCOPED_TRACE("killed before change " + std::to_string(killAt));
            rp::SetText(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayName", L"Once");
            // The recorded piece stands in the variable twice, once for this product and once for
            // another owner.
            rp::SetText(HKEY_LOCAL_MACHINE, kEnvironment, variable, L"C:\\A;C:\\P\\bin;C:\\B;C:\\P\\bin");
            // Clears the count of the previous round; the helper adds a line each time it runs.
            DeleteFileW(marker.c_str());
            CreateFolderTree(folder.Path() + L"Ini");
            WriteAnsiLines(ini, {L"[User]", L"Name=someone", L"[Paths]", L"Home=C:\\New"});
            MakeFile(folder.Path() + L"A\\a.dll");
            MakeFile(folder.Path() + L"B\\b.dll");
            WriteAnsiLines(folder.Path() + key + L".isu", record);

            const int code = probe.Uninstall(killAt);
            if (code == 3) {
                finished = true;
            } else {
                ASSERT_EQ(code, static_cast<int>(killswitch::kKilledExitCode));
                ++killPoints;
                // The second run gets no kill number, so whatever the first one left has to be
                // enough to finish the removal.
                EXPECT_EQ(probe.Uninstall(), 3);
            }
            EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, uninstallKey));
            if (c.component == 0) {
                // The first of the two pieces is gone and the second remains. Taking the piece out
                // again after a restart would leave just "C:\A;C:\B".
                EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, kEnvironment, variable), L"C:\\A;C:\\B;C:\\P\\bin");
            }
            if (c.component == 1) {
                // Zero is allowed: after a kill close to the program's start, the next run may
                // leave it out rather than risk running it twice.
                EXPECT_LE(Lines(ReadUtf8File(marker)).size(), 1u);
            }
            if (c.component == 2) {
                // B runs first and writes Data into a fresh file, then A adds Home. If the second
                // run started the file afresh once more, B's value would be lost. The [User]
                // section and the old Home value are gone in any case.
                EXPECT_EQ(ReadCodePageFile(ini, CP_ACP), L"[Paths]\r\nData=D:\\Old\r\nHome=C:\\Old\r\n");
            }
        }
        EXPECT_TRUE(finished);
        // Makes sure that the loop really stopped runs midway and did not pass because the first
        // one finished.
        EXPECT_GT(killPoints, 10);
        // No scratch object owns these names, so they are removed by hand. After a good last round
        // the Uninstall key is already gone and the calls change nothing.
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kEnvironment, variable);
        rp::DeleteValue(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayName");
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, uninstallKey.c_str());
    }
}

// The pending deletions Windows carries out at restart, upper-cased NT paths.
std::vector<std::wstring> UpperPendingDeletions()
{
    std::vector<std::wstring> items = PendingDeletions();
    // File names compare without regard to case on Windows, so both sides of the later comparison
    // are upper-cased. CharUpperBuffW works in place on the given number of characters.
    for (std::wstring& item : items)
        CharUpperBuffW(&item[0], static_cast<DWORD>(item.size()));
    return items;
}

// Every entry of the folders made for files in use below `temp`, with a trailing
// backslash for a folder.
std::vector<std::wstring> MovedAside(const std::wstring& temp)
{
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW folder;
    HANDLE folders = FindFirstFileW((temp + L"TarvenneInstallSetup*").c_str(), &folder);
    // No such folder means that no file was moved aside, which is an ordinary result and gives an
    // empty list.
    if (folders == INVALID_HANDLE_VALUE)
        return found;
    do {
        const std::wstring scratch = temp + folder.cFileName + L"\\";
        // The folder is listed before its files. Callers that delete therefore cannot go through
        // the list once from front to back.
        found.push_back(scratch);
        WIN32_FIND_DATAW file;
        HANDLE files = FindFirstFileW((scratch + L"*").c_str(), &file);
        // In a do-while loop, continue goes on to the condition, so the next folder is still
        // looked at.
        if (files == INVALID_HANDLE_VALUE)
            continue;
        do {
            // Leaves out "." and ".." along with any subfolder.
            if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                found.push_back(scratch + file.cFileName);
        } while (FindNextFileW(files, &file));
        FindClose(files);
    } while (FindNextFileW(folders, &folder));
    FindClose(folders);
    return found;
}

TEST(RunUninstall, AFileInUseMovedAsideIsDeletedAtRestartWhereverTheRunWasKilled)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvInUse");
    const std::wstring uninstallKey = kUninstallRoot + key;
    const std::wstring dll = folder.Path() + L"App\\held.dll";
    const std::wstring temp = TempFolder();
    // Put back afterwards: the moved files go with the test's temporary folder.
    RegistryValueRestorer pendingList(L"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                      L"PendingFileRenameOperations");
    ProbeRun probe(key, folder.Path());
    int killPoints = 0;
    bool finished = false;
    // Works like the loop over kill points above, with a lower limit since the record has a single
    // file.
    for (unsigned killAt = 1; killAt < 100 && !finished; ++killAt) {
        SCOPED_TRACE("killed before change " + std::to_string(killAt));
        rp::SetText(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayName", L"In use");
        CreateFolderTree(folder.Path() + L"App");
        // A real library is needed, because the helper has to load it. It is copied anew in each
        // round since the previous one moved it away.
        ASSERT_TRUE(CopyFileW((TestProgramFolder() + L"ov_test_library.dll").c_str(), dll.c_str(), FALSE));
        WriteAnsiLines(folder.Path() + key + L".isu", {L"[A>x0]", L"A=P>A", dll + L"=FileCopy"});
        // Loaded by another process: it cannot be deleted, only moved.
        HelperProcess holder(L"load", dll);
        // Without a holder the file could simply be deleted, and no round would test the move.
        ASSERT_TRUE(holder.Started());
        const int code = probe.Uninstall(killAt);
        if (code == 3) {
            finished = true;
        } else {
            ASSERT_EQ(code, static_cast<int>(killswitch::kKilledExitCode));
            ++killPoints;
            EXPECT_EQ(probe.Uninstall(), 3);
        }
        // Windows lets a loaded library be renamed but not deleted, so its old path is free
        // although the helper still uses the file.
        EXPECT_FALSE(Exists(dll)) << "moved aside";
        EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, uninstallKey));
        // Everything left in the scratch folders goes at the next restart.
        const std::vector<std::wstring> pending = UpperPendingDeletions();
        // Looks at whatever the killed run and the next one left together. A folder made just
        // before the kill counts too, even if no file ever reached it.
        for (std::wstring item : MovedAside(temp)) {
            const bool isFolder = item.back() == L'\\';
            item = L"\\??\\" + (isFolder ? item.substr(0, item.size() - 1) : item);
            CharUpperBuffW(&item[0], static_cast<DWORD>(item.size()));
            EXPECT_NE(std::find(pending.begin(), pending.end(), item), pending.end()) << Narrow(item);
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(killPoints, 3) << "the folder, the registrations and the move were each a kill point";
    // Files go first and folders in a second pass over a new listing, because RemoveDirectoryW
    // takes only an empty folder.
    for (const std::wstring& item : MovedAside(temp)) {
        if (item.back() != L'\\')
            DeleteFileW(item.c_str());
    }
    for (const std::wstring& item : MovedAside(temp))
        RemoveDirectoryW(item.c_str());
}

TEST(RunUninstall, AProductKeyThatNamesNoSubkeyNeverTakesTheUninstallKeyOfEveryProduct)
{
    // A program path whose file title is "/": its product key names no subkey, so
    // "Uninstall\" + key is the Uninstall key of every product. (A file name never
    // gives such a key, and an empty one is refused by the single-instance guard
    // before any removal; the guards below are what stands between this key and the
    // deletion.)
    ScratchFolder folder;
    // A neighbour under the same Uninstall key. Its survival is the plainest sign that the key was
    // not deleted as a whole.
    const std::wstring other = UniqueName(L"OvOtherProduct");
    ScratchKey otherProduct(kUninstallRoot + other);
    otherProduct.SetString(L"DisplayName", L"Another product");
    // Drops the trailing backslash to get the path of the key itself, which the checks and the
    // restorers below need.
    const std::wstring uninstallRoot = std::wstring(kUninstallRoot).substr(0, wcslen(kUninstallRoot) - 1);
    // What the product's own steps would act on, were they given the Uninstall key.
    const std::wstring link = folder.Path() + L"Links\\Everyone.lnk";
    MakeFile(link);
    // This is the machine's real Uninstall key, so both values written to it are put back when the
    // test ends.
    RegistryValueRestorer linkFile(uninstallRoot, L"LinkFile");
    linkFile.SetString(link);
    RegistryValueRestorer shared(uninstallRoot, L"SharedComponent");
    // Names the very component that this run removes. A step that took the Uninstall key for the
    // product's own would find a match here.
    shared.SetString(L"[A>x0]");
    const std::wstring file = folder.Path() + L"App\\a.dll";
    MakeFile(file);
    // With the key "/", folder, key and extension give "...\/.isu". Windows takes the two
    // separators as one, so the file it opens is "...\.isu", the name written here.
    WriteAnsiLines(folder.Path() + L".isu", {L"[A>x0]", L"A=P>A", file + L"=FileCopy"});
    ScriptedController controller({});
    ControllerRegistration registration(controller);

    // The run is silent, and the controller's script is empty: no question is expected.
    OvUninstallModel model(true, folder.Path() + L"/.exe");
    // Checks the premise first. With any other key the rest of the test would pass without
    // touching the case it is about.
    ASSERT_EQ(model.GetProductKey(), L"/");
    model.Load();
    // The path P>A accounts for both nodes, P and the A below it.
    ASSERT_EQ(model.GetNodeCount(), 2) << "the record beside the program was read";
    model.SetRemoveAll(true);
    model.RunUninstall();

    // The refusal covers only the steps on the Uninstall key. The component's own entries are
    // still carried out, which shows that the run did not stop early.
    EXPECT_FALSE(Exists(file)) << "what the record names still goes";
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + other));
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, uninstallRoot));
    EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, uninstallRoot, L"SharedComponent"), L"[A>x0]");
    EXPECT_TRUE(Exists(link)) << "the Uninstall key's own LinkFile value names no product's shortcut";
    const std::vector<std::wstring> lines = LogLines();
    // LogLines() has removed the prefix, so a match at position 0 means that the line begins with
    // this text.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::wstring& line) {
        return line.find(L"<x> RunUninstall: no product key, the Uninstall key is left alone") == 0;
    }));
}

} // namespace
