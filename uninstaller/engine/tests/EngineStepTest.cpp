// The engine's steps on one component at a time, against Wine's real registry,
// file system and processes, with a scripted controller standing in for the user.
#include "ComponentJob.h"
#include "ComponentRun.h"
#include "FileHelpers.h"
#include "HelperProcess.h"
#include "ControllerRegistration.h"
#include "OvUninstallIniLog.h"
#include "OvUninstallLog.h"
#include "OvUninstallLogFactory.h"
#include "OvUninstallXmlLog.h"
#include "PathHelpers.h"
#include "RegistryProbe.h"
#include "RegistryUndo.h"
#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "ScopedHandle.h"
#include "ScriptedController.h"
#include "SharedDlls.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rp = registryprobe;

namespace {

const wchar_t kEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t kSharedDlls[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const wchar_t kSep1 = L'\x0001';
const wchar_t kSep7f = L'\x007F';

// Puts the separator between the fields and not after the last. Empty fields are kept, so {"a",
// "", "b"} gives two separators in a row and a last empty field leaves a trailing one.
std::wstring Join(const std::vector<std::wstring>& fields, wchar_t separator)
{
    std::wstring text;
    for (size_t i = 0; i < fields.size(); ++i)
        text += (i ? std::wstring(1, separator) : L"") + fields[i];
    return text;
}

// Looks for the text anywhere within a line, so callers can pass just the telling part of a log
// message.
bool Contains(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Creates the missing parent folders first. The path needs a backslash: without one, rfind finds
// nothing and the whole name would be made as a folder. WriteINIs entries are later checked
// against this content, so a test can tell an untouched file from a rewritten one.
void MakeFile(const std::wstring& path)
{
    CreateFolderTree(path.substr(0, path.rfind(L'\\')));
    WriteUtf8File(path, L"installed");
}

// ---------------------------------------------------------------------------
// System environment variables
// ---------------------------------------------------------------------------

// A long PATH-like text of unexpanded pieces: over 8,192 characters.
std::wstring LongPath(const std::wstring& middle)
{
    std::wstring text = L"%SystemRoot%\\system32;%SystemRoot%";
    // Each piece has 33 to 35 characters with its semicolon, so the 400 of them alone make 13,890
    // characters, well beyond the 8,192 the cases ask for.
    for (int i = 0; i < 400; ++i)
        text += L";%SystemRoot%\\Brelmont\\Tools" + std::to_wstring(i) + L"\\bin";
    // The middle stands between two semicolons, so it may itself be several pieces joined by
    // semicolons, and an empty one leaves an empty piece.
    return text + L";" + middle + L";%ProgramFiles%\\Last";
}

// Each case writes the variable, runs one entry for it and compares type and text. In the first
// case the pieces are C:\A, C:\B and C:\B; the piece at index 1 is the first equal one and goes,
// and the second C:\B, which may be another owner's, stays.
TEST(SystemEnvironments, TheFirstEqualPieceGoesTypeAndTextStay)
{
    const std::wstring name = UniqueName(L"OvTestPath");
    const std::wstring tool = L"%SystemRoot%\\Brelmont\\Tool";
    struct Case {
        const char* label;
        bool exists;
        // REG_NONE is also what the probe answers for a missing value, so for the last case the
        // type check proves that the run did not create the variable.
        DWORD type;
        std::wstring before;
        std::wstring value;
        std::wstring flag;
        std::wstring after;
    } cases[] = {
        {"first of two equal pieces", true, REG_EXPAND_SZ, L"C:\\A;C:\\B;C:\\B", L"C:\\B", L"1", L"C:\\A;C:\\B"},
        {"letter case differs: nothing", true, REG_EXPAND_SZ, L"C:\\A;C:\\B", L"c:\\b", L"1", L"C:\\A;C:\\B"},
        {"the whole text: empty, the variable stays", true, REG_SZ, L"C:\\B", L"C:\\B", L"1", L""},
        {"flag 0 leaves it", true, REG_SZ, L"C:\\A;C:\\B", L"C:\\B", L"0", L"C:\\A;C:\\B"},
        {"empty flag leaves it", true, REG_SZ, L"C:\\A;C:\\B", L"C:\\B", L"", L"C:\\A;C:\\B"},
        {"a neighbour starting with the same text stays", true, REG_EXPAND_SZ, L"C:\\Bin;C:\\B;C:\\B2", L"C:\\B", L"1",
         L"C:\\Bin;C:\\B2"},
        {"empty pieces are kept", true, REG_SZ, L"C:\\A;;C:\\B;", L"C:\\B", L"1", L"C:\\A;;"},
        {"long unexpanded text over 8,192 characters", true, REG_EXPAND_SZ,
         LongPath(tool + L"2;" + tool + L";%systemroot%\\brelmont\\tool;" + tool), tool, L"1",
         LongPath(tool + L"2;%systemroot%\\brelmont\\tool;" + tool)},
        {"missing variable stays missing", false, REG_NONE, L"", L"C:\\B", L"1", L""},
    };
    ComponentRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_GT(LongPath(L"").size(), 8192u);
        if (c.exists)
            rp::SetText(HKEY_LOCAL_MACHINE, kEnvironment, name, c.before, c.type);
        const ComponentRun::Result result = run.Run({Join({name, c.value, c.flag}, kSep1) + L"=SystemEnvironments"});
        // The entry counts as a step even where the flag, the letter case or a missing variable
        // means nothing is taken out.
        EXPECT_EQ(result.steps, 1);
        EXPECT_EQ(rp::ValueType(HKEY_LOCAL_MACHINE, kEnvironment, name), c.type);
        const std::wstring after = rp::Text(HKEY_LOCAL_MACHINE, kEnvironment, name);
        // The lengths are compared on their own and the message shows just the first 200
        // characters, because a failed comparison of the long case would otherwise print over
        // 13,000 characters twice.
        EXPECT_EQ(after.size(), c.after.size());
        EXPECT_TRUE(after == c.after) << Narrow(after.substr(0, 200));
        // The cases share one variable name, so it must go before the next one; otherwise the
        // missing-variable case would find the text of the case before it. It also keeps the
        // test's variable out of the system environment.
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kEnvironment, name);
    }
}

// ---------------------------------------------------------------------------
// INI values
// ---------------------------------------------------------------------------

TEST(WriteINIs, RestoredValuesMakeAFreshFileAndTheDeleteFlagRemovesIt)
{
    ComponentRun run;
    const std::wstring kept = run.Folder() + L"settings.ini";
    const std::wstring gone = run.Folder() + L"temporary.ini";
    // The [Old] section and the other Home value are there to be lost: if the file were merely
    // updated instead of emptied first, Stale=1 would still be found below.
    WriteAnsiLines(kept, {L"[Old]", L"Stale=1", L"[Paths]", L"Home=C:\\Elsewhere"});
    WriteAnsiLines(gone, {L"[X]", L"Y=1"});
    // The first entry empties the file and writes Home. The second finds the file noted as
    // emptied, so it adds Data and keeps Home. The third has restore flag "1" and writes nothing.
    // The fourth does not write either, but its delete flag "1" removes the other file; its
    // lower-case kind shows that kinds are matched ignoring case.
    const ComponentRun::Result result = run.Run({
        Join({kept, L"Paths", L"Home", L"C:\\Brelmont", L"0", L"0"}, kSep1) + L"=WriteINIs",
        Join({kept, L"Paths", L"Data", L"D:\\Data", L"0", L""}, kSep1) + L"=WriteINIs",
        Join({kept, L"Other", L"Key", L"ignored", L"1", L"0"}, kSep1) + L"=WriteINIs",
        Join({gone, L"X", L"Y", L"2", L"1", L"1"}, kSep1) + L"=writeinis",
        Join({kept, L"Paths"}, kSep1) + L"=WriteINIs", // too few fields: skipped, still a step
    });
    EXPECT_EQ(result.steps, 5);
    const std::vector<std::wstring> lines = Lines(ReadCodePageFile(kept, CP_ACP));
    std::vector<std::wstring> trimmed;
    for (std::wstring line : lines) {
        // Line ends and blank lines are dropped, so the comparison rests on the sections and
        // values in their order and not on how the writer lays out the file.
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!line.empty())
            trimmed.push_back(line);
    }
    const std::vector<std::wstring> expected = {L"[Paths]", L"Home=C:\\Brelmont", L"Data=D:\\Data"};
    EXPECT_EQ(trimmed, expected) << Joined(trimmed);
    EXPECT_FALSE(Exists(gone));
    EXPECT_TRUE(Contains(result.log, L"too few fields"));
}

// A record handing out exactly the given entry strings, for content an INI file
// cannot even hold.
class ListRecord : public OvUninstallLog {
public:
    // The strings are taken as they are, with no parsing, so an entry may lack the "=" or hold an
    // empty key and still reach the engine.
    explicit ListRecord(std::vector<std::wstring> entries) : entries_(std::move(entries)) {}
    void OpenSection(const std::wstring&) override {}
    std::wstring GetValue(const std::wstring&, const std::wstring&, const std::wstring& fallback) override
    {
        return fallback;
    }
    void SetValue(const std::wstring&, const std::wstring&) override {}
    std::vector<std::wstring> GetSectionEntries(const std::wstring&) override { return entries_; }
    std::vector<std::wstring> GetSectionNames() override { return {L"C"}; }
    // Tells whether the section was removed, not whether entries are left: a record given no
    // entries still counts as holding its section until RemoveSection is called.
    bool IsEmpty() override { return removed_; }
    void Save() override {}
    void RemoveSection(const std::wstring&) override { removed_ = true; }
    std::wstring GetRealIdent(const std::wstring& ident, const std::wstring&, bool& is64Bit) override
    {
        is64Bit = false;
        // The ident is handed back unchanged whatever the caption, so the section is always found,
        // and it is never a 64-bit one.
        return ident;
    }
    bool IsXmlFormat() override { return true; }
    std::size_t GetEntryCount(const std::wstring&) override { return entries_.size(); }
    // No entry's kind can be changed in this record; a caller that wants to turn an entry into a
    // kept one gets false.
    bool SetEntryKind(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    bool RemoveEntry(const std::wstring&, const std::wstring& key, const std::wstring& kind) override
    {
        // Compares the whole "key=kind" text exactly, case included, and takes out the first match
        // only, so an equal second entry stays. An entry without "=" can never match.
        const auto found = std::find(entries_.begin(), entries_.end(), key + L"=" + kind);
        if (found == entries_.end())
            return false;
        entries_.erase(found);
        return true;
    }
    std::vector<std::wstring> GetNotes() override { return notes_; }
    void AddNote(const std::wstring& key, const std::wstring& kind) override { notes_.push_back(key + L"=" + kind); }
    void RemoveNotes() override { notes_.clear(); }

private:
    std::vector<std::wstring> entries_;
    std::vector<std::wstring> notes_;
    bool removed_ = false;
};

// ---------------------------------------------------------------------------
// Registry values and keys, both views
// ---------------------------------------------------------------------------

class RegistryViews : public ::testing::Test {
protected:
    // The keys are built from path_, so path_ has to be declared before them: members are
    // initialised in declaration order, whatever the order here. Both keys have the same path, the
    // second in the 64-bit view, so that each view can be filled and checked on its own.
    RegistryViews() : path_(L"Software\\" + UniqueName(L"OvEngineTest")), key32_(path_), key64_(path_, KEY_WOW64_64KEY)
    {}
    std::wstring Entry(const std::vector<std::wstring>& fields, const wchar_t* kind) const
    {
        // Registry entries separate their fields with 0x7F, unlike the environment, INI and
        // program entries, which use 0x01.
        return Join(fields, kSep7f) + L"=" + kind;
    }
    std::wstring path_;
    ScratchKey key32_;
    ScratchKey key64_;
    ComponentRun run_;
};

// Both views are filled alike, then one 64-bit component is removed. Its REG and CreateKey entries
// must act on the two views, while the OldVer kinds act on the 32-bit view alone. A key that still
// holds something is not forced out but reported in componentKeys, and the second half plays the
// clean-up that retries it.
TEST_F(RegistryViews, A64BitComponentLosesItsValuesAndEmptyKeysInBothViewsTheRestWaitsForTheCleanUp)
{
    const std::wstring hklm = L"HKEY_LOCAL_MACHINE";
    for (ScratchKey* key : {&key32_, &key64_}) {
        key->SetString(L"Current", L"x");
        key->SetString(L"Earlier", L"x");
        key->AddSubkey(L"Empty");
        key->AddSubkey(L"Earlier");
        key->AddSubkey(L"Full\\Child");
    }
    // This key has just a default value with empty text, and exists in the 32-bit view only; such
    // a value must not count as content that keeps the key.
    rp::SetText(HKEY_LOCAL_MACHINE, path_ + L"\\Defaulted", L"", L"");
    // A value in each view keeps Full alive there, so that it is reported once for each view.
    rp::SetText(HKEY_LOCAL_MACHINE, path_ + L"\\Full", L"Data", L"1");
    rp::SetText(HKEY_LOCAL_MACHINE, path_ + L"\\Full", L"Data", L"1", REG_SZ, KEY_WOW64_64KEY);

    ComponentRun::Options options;
    options.x64 = true;
    const ComponentRun::Result result = run_.Run(
        {
            Entry({hklm, path_, L"Current"}, L"REG"),
            Entry({hklm, path_, L"Earlier"}, L"OldVerREG"),
            Entry({hklm, path_ + L"\\Full"}, L"CreateKey"),
            Entry({hklm, path_ + L"\\Full\\Child"}, L"createkey"),
            Entry({hklm, path_ + L"\\Empty"}, L"CreateKey"),
            Entry({hklm, path_ + L"\\Defaulted"}, L"CreateKey"),
            Entry({hklm, path_ + L"\\Earlier"}, L"OldVerCreateKey"),
            Entry({hklm, path_ + L"\\Missing"}, L"CreateKey"),
        },
        options);
    // One step for each entry, not for each view: the eight include the entry for a key that does
    // not exist.
    EXPECT_EQ(result.steps, 8);

    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, path_, L"Current"));
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, path_, L"Current", KEY_WOW64_64KEY));
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, path_, L"Earlier"));
    EXPECT_TRUE(rp::ValueExists(HKEY_LOCAL_MACHINE, path_, L"Earlier", KEY_WOW64_64KEY)) << "32-bit view only";
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Empty"));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Empty", KEY_WOW64_64KEY));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Defaulted")) << "only an empty default value";
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Earlier"));
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Earlier", KEY_WOW64_64KEY)) << "32-bit view only";
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Full\\Child"));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Full\\Child", KEY_WOW64_64KEY));

    // Full held a value in each view (and its child when its turn came).
    const std::vector<std::wstring> expected = {
        hklm + kSep7f + path_ + L"\\Full",
        hklm + kSep7f + path_ + L"\\Full" + kSep7f + L"REG64",
    };
    // The item for the 64-bit view has a third field, REG64, which is how the clean-up later knows
    // the view to open. The removed keys and the missing one are not listed.
    EXPECT_EQ(result.componentKeys, expected) << Joined(result.componentKeys);

    // Once the other component took the values, the clean-up pass removes the keys.
    rp::DeleteValue(HKEY_LOCAL_MACHINE, path_ + L"\\Full", L"Data");
    // The return value counts passes. The first pass deletes the 32-bit Full, which makes a second
    // one necessary; that finds nothing more to delete and ends the loop, although the 64-bit key
    // is still on the list.
    EXPECT_EQ(CleanUpComponentKeys(result.componentKeys), 2) << "one pass deleting, one finding nothing";
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Full", KEY_WOW64_64KEY)) << "still holds a value";
    rp::DeleteValue(HKEY_LOCAL_MACHINE, path_ + L"\\Full", L"Data", KEY_WOW64_64KEY);
    // The same list is passed again although its first key is already gone: a missing key counts
    // as nothing to do. Pass one deletes the 64-bit key and pass two finds nothing.
    EXPECT_EQ(CleanUpComponentKeys(result.componentKeys), 2);
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Full"));
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Full", KEY_WOW64_64KEY));
}

// The list names the parent first, so one pass is not enough: a key that still has a subkey is
// left alone, and the clean-up has to come back to it after the subkey has gone.
TEST_F(RegistryViews, TheCleanUpRemovesAParentListedBeforeItsChildInALaterPass)
{
    key32_.AddSubkey(L"A\\x\\y");
    const std::wstring hklm = L"HKEY_LOCAL_MACHINE";
    const std::vector<std::wstring> keys = {
        hklm + kSep7f + path_ + L"\\A\\x",
        hklm + kSep7f + path_ + L"\\A\\x\\y",
        L"only one piece",
        hklm + kSep7f, // no subkey: never the root
        L"hkey_local_machine" + std::wstring(1, kSep7f) + path_ + L"\\A",
    };
    // Pass one leaves A\x, which still has y, and deletes A\x\y; pass two deletes A\x; pass three
    // finds nothing and ends the loop. The malformed items add no pass of their own.
    EXPECT_EQ(CleanUpComponentKeys(keys), 3);
    EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\A\\x"));
    // A is empty by now and would go if its item were understood, so its survival shows that the
    // root name is matched with its exact letter case.
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\A")) << "named only with an unknown root spelling";
    // An empty list does not even cost the one pass that finds nothing.
    EXPECT_EQ(CleanUpComponentKeys({}), 0);
}

// Feeds the engine entries with missing fields, empty or overlong paths and unknown root names
// through a ListRecord. A wrong reading of any of them could delete a key above the one meant, so
// the checks look at keys that must outlive the run, and at the log for the reasons given.
TEST_F(RegistryViews, BadRecordContentIsSkippedAndNeverWidensADeletion)
{
    // HKEY_CLASSES_ROOT is where an unknown root name used to land.
    const std::wstring classes = UniqueName(L"OvEngineClass");
    // The class key has only an empty default value, the state in which a key counts as empty and
    // may be deleted. If the lower-case root name fell back to HKEY_CLASSES_ROOT, the CreateKey
    // entry would therefore really remove it.
    rp::SetText(HKEY_CLASSES_ROOT, classes, L"", L"");
    key32_.AddSubkey(L"Kept");
    // More than 300 characters, beyond MAX_PATH, so code that copied the path into a buffer of
    // that size would show here.
    const std::wstring longPath = run_.Folder() + std::wstring(300, L'p') + L"\\file.dll";
    ListRecord record({
        L"HKEY_LOCAL_MACHINE" + std::wstring(1, kSep7f) + path_ + L"\\Kept", // no "=" at all
        Entry({L"hkey_local_machine", classes}, L"CreateKey"),
        Entry({L"hkey_local_machine", classes, L""}, L"REG"),
        Entry({L"HKEY_LOCAL_MACHINE"}, L"CreateKey"),
        Entry({L"HKEY_LOCAL_MACHINE"}, L"REG"),
        Entry({L"HKEY_LOCAL_MACHINE", L""}, L"CreateKey"),
        Entry({L"HKEY_LOCAL_MACHINE", L"\\\\"}, L"CreateKey"),
        Entry({L"HKEY_CURRENT_USER", L""}, L"OldVerCreateKey"),
        Entry({L"HKEY_LOCAL_MACHINE", std::wstring(400, L'k')}, L"CreateKey"),
        longPath + L"=FileCopy2",
        longPath + L"=FileCopy3",
        run_.Folder() + std::wstring(300, L'f') + L"=CreateFolder",
        std::wstring(300, L'l') + L".lnk=LNK",
        L"=",
        L"==",
        L"x=Execute",
        L"a\x01"
        L"b=SystemEnvironments",
    });
    // The job is filled by hand because ComponentRun always writes an INI file; the record path is
    // just a name, as the entries come from memory.
    ComponentJob job;
    job.ident = L"C";
    job.recordPath = run_.Folder() + L"list.xml";
    job.record = &record;
    ComponentRun::Result result;
    const size_t before = ComponentRun::LogLines().size();
    UninstallComponent(job, &result.componentKeys);
    result.log = ComponentRun::LogLines();
    // The log holds the lines of the whole process, so those from before this run are cut off.
    result.log.erase(result.log.begin(), result.log.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_TRUE(rp::KeyExists(HKEY_CLASSES_ROOT, classes));
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, path_ + L"\\Kept"));
    // The entries with an empty subkey or nothing but backslashes must not be read as the root
    // itself; the Software keys of both roots stand for what would be lost.
    EXPECT_TRUE(rp::KeyExists(HKEY_LOCAL_MACHINE, L"Software"));
    EXPECT_TRUE(rp::KeyExists(HKEY_CURRENT_USER, L"Software"));
    EXPECT_TRUE(result.componentKeys.empty()) << Joined(result.componentKeys);
    EXPECT_TRUE(Contains(result.log, L"unknown root key")) << Joined(result.log);
    EXPECT_TRUE(Contains(result.log, L"without a subkey"));
    EXPECT_TRUE(Contains(result.log, L"Uninstall Execute Param Error"));
    // The closing line shows that the run went through its steps to the end and no bad entry
    // stopped it.
    EXPECT_TRUE(Contains(result.log, L"DoUninstallComponent Finished"));
    // This key is no ScratchKey, so nothing else would remove it.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, classes.c_str());
}

// ---------------------------------------------------------------------------
// Files and the shared-DLL counts
// ---------------------------------------------------------------------------

TEST(FileCopy, FlagsAndSharedCountsDecideWhatGoes)
{
    // The kind of the count value before and after a run: missing, DWORD, text, or a type that is
    // no count at all.
    enum Count { None, Dword, Text, Binary };
    struct Case {
        const char* label;
        std::wstring kind;
        Count count;
        std::wstring countValue; // decimal, as DWORD or text
        bool silent;
        // The second member of a box is 22 and the last one the answer. Answer 1 deletes the file;
        // answers 2 and 6 keep it.
        std::vector<ScriptedBox> script; // {path} is filled in
        bool fileGone;
        Count countAfter;
        std::wstring countAfterValue;
        bool unreadable = false; // a warning names the value
    } cases[] = {
        {"FileCopy alone: flags 2", L"FileCopy", None, L"", false, {}, true, None, L""},
        {"FileCopy2", L"FileCopy2", None, L"", false, {}, true, None, L""},
        {"FileCopyX: no number, flags 2", L"FileCopyX", None, L"", false, {}, true, None, L""},
        {"upper case kind", L"FILECOPY2", None, L"", false, {}, true, None, L""},
        {"FileCopy0 keeps", L"FileCopy0", None, L"", false, {}, false, None, L""},
        {"FileCopy1 keeps, its count untouched", L"FileCopy1", Dword, L"4", false, {}, false, Dword, L"4"},
        {"private file loses a stale count", L"FileCopy2", Dword, L"3", false, {}, true, None, L""},
        {"shared, DWORD 3 -> 2", L"FileCopy3", Dword, L"3", false, {}, false, Dword, L"2"},
        {"shared, text 3 -> 2", L"FileCopy3", Text, L"3", false, {}, false, Text, L"2"},
        {"shared, last reference", L"FileCopy3", Dword, L"1", false, {}, true, None, L""},
        {"shared, text last reference", L"FileCopy3", Text, L"1", false, {}, true, None, L""},
        // A count that is none keeps the file and the value: another product may need it.
        {"shared, text not a number", L"FileCopy3", Text, L"many", false, {}, false, Text, L"many", true},
        {"shared, text zero", L"FileCopy3", Text, L"0", false, {}, false, Text, L"0", true},
        {"shared, text negative", L"FileCopy3", Text, L"-2", false, {}, false, Text, L"-2", true},
        {"shared, text beyond int", L"FileCopy3", Text, L"99999999999", false, {}, false, Text, L"99999999999", true},
        {"shared, DWORD zero", L"FileCopy3", Dword, L"0", false, {}, false, Dword, L"0", true},
        {"shared, DWORD beyond int", L"FileCopy3", Dword, L"2147483653", false, {}, false, Dword, L"2147483653", true},
        {"shared, DWORD all bits", L"FileCopy3", Dword, L"4294967295", false, {}, false, Dword, L"4294967295", true},
        {"shared, binary", L"FileCopy3", Binary, L"3", false, {}, false, Binary, L"3", true},
        {"unreadable count, ask flag: no question", L"FileCopy11", Text, L"x", false, {}, false, Text, L"x", true},
        {"shared without a count, no question: kept", L"FileCopy3", None, L"", false, {}, false, None, L""},
        {"ask without a count, answered 1",
         L"FileCopy11",
         None,
         L"",
         false,
         {{L"confirm", 22, {}, 1}},
         true,
         None,
         L""},
        {"ask without a count, answered 2",
         L"FileCopy11",
         None,
         L"",
         false,
         {{L"confirm", 22, {}, 2}},
         false,
         None,
         L""},
        {"ask without a count, Enter (6)",
         L"FileCopy11",
         None,
         L"",
         false,
         {{L"confirm", 22, {}, 6}},
         false,
         None,
         L""},
        {"ask without a count, silent: kept unasked", L"FileCopy11", None, L"", true, {}, false, None, L""},
        {"ask, but a count: no question", L"FileCopy11", Dword, L"2", false, {}, false, Dword, L"1"},
    };
    ComponentRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new file name for each case, so a count or a file left by a failed case cannot change
        // the next one.
        const std::wstring file = run.Folder() + UniqueName(L"shared") + L".dll";
        MakeFile(file);
        // The value is read as unsigned, so that 2147483653 and 4294967295 reach the registry as
        // they stand; both lie beyond the int range that the engine accepts as a count.
        if (c.count == Dword)
            rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, file, static_cast<DWORD>(std::stoul(c.countValue)));
        if (c.count == Text)
            rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, file, c.countValue);
        if (c.count == Binary)
            rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, file, c.countValue, REG_BINARY);
        ComponentRun::Options options;
        options.silent = c.silent;
        options.script = c.script;
        // The box is expected to show the path, which is not known until the file has been made.
        for (ScriptedBox& box : options.script)
            box.parameters = {file};
        const ComponentRun::Result result = run.Run({file + L"=" + c.kind}, options);

        EXPECT_EQ(!Exists(file), c.fileGone);
        // A file that is kept counts no step, even when its shared count was lowered.
        EXPECT_EQ(result.steps, c.fileGone ? 1 : 0) << "a step for each file handed to the worker";
        // Compared in every case: where the script is empty, a box shown at all fails the test,
        // which covers the silent run and the cases with a count.
        EXPECT_EQ(ScriptedController::Describe(result.boxes), ScriptedController::Describe(options.script));
        const DWORD type = rp::ValueType(HKEY_LOCAL_MACHINE, kSharedDlls, file);
        // The type is checked together with the value, because a lowered count must be written
        // back as it was found: text "3" becomes text "2", not a DWORD.
        switch (c.countAfter) {
        case None: EXPECT_EQ(type, static_cast<DWORD>(REG_NONE)); break;
        case Dword:
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
            EXPECT_EQ(rp::Dword(HKEY_LOCAL_MACHINE, kSharedDlls, file), std::stoul(c.countAfterValue));
            break;
        case Text:
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, kSharedDlls, file), c.countAfterValue);
            break;
        case Binary: EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY)); break;
        }
        // An equality and not just a search: the readable cases must log no such warning, and the
        // unreadable ones must name the value.
        EXPECT_EQ(Contains(result.log, L"SharedDLLs count not readable, the file and its count are kept: " + file),
                  c.unreadable)
            << Joined(result.log);
        // The list is the real one under HKEY_LOCAL_MACHINE, so the value has to be taken out here
        // for cases that keep it.
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kSharedDlls, file);
        DeleteFileW(file.c_str());
    }
}

// With the file gone, its count is dropped altogether: 5 does not become 4, the value is deleted.
// No step is counted, as nothing was there to delete.
TEST(FileCopy, AMissingFileLosesItsCountAndCountsNoStep)
{
    ComponentRun run;
    const std::wstring file = run.Folder() + L"gone.dll";
    rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, file, 5);
    // The second entry names the scratch folder itself with a file's kind; it must neither be
    // deleted nor counted.
    const ComponentRun::Result result = run.Run({file + L"=FileCopy3", run.Folder() + L"=FileCopy2"});
    EXPECT_EQ(result.steps, 0);
    EXPECT_FALSE(rp::ValueExists(HKEY_LOCAL_MACHINE, kSharedDlls, file));
    EXPECT_TRUE(Exists(run.Folder())) << "a folder named as a file is left alone";
}

// The record as a process sees it that is killed right after it lowered a count:
// every Save from then on is lost, and the empty record is never deleted. Reads
// and changes in memory reach the real record.
class KilledOnceCountIsLowered : public OvUninstallLog {
public:
    // The wrapped record is held by reference and must outlive this object. The callback is asked
    // again at each OpenSection and Save, so the moment of the kill follows from the registry and
    // needs no hook in the engine.
    KilledOnceCountIsLowered(OvUninstallLog& record, std::function<bool()> lowered)
        : record_(record), lowered_(std::move(lowered))
    {}
    void OpenSection(const std::wstring& section) override
    {
        // Once set, dead_ is never cleared: a killed process does not come back, even if the count
        // were raised again.
        if (lowered_())
            dead_ = true;
        if (dead_)
            return;
        record_.OpenSection(section);
    }
    std::wstring GetValue(const std::wstring& section, const std::wstring& key,
                          const std::wstring& defaultValue) override
    {
        return record_.GetValue(section, key, defaultValue);
    }
    void SetValue(const std::wstring& key, const std::wstring& value) override { record_.SetValue(key, value); }
    std::vector<std::wstring> GetSectionEntries(const std::wstring& section) override
    {
        return record_.GetSectionEntries(section);
    }
    std::vector<std::wstring> GetSectionNames() override { return record_.GetSectionNames(); }
    // After the kill the record answers that it is not empty, so the run does not go on to delete
    // a file that a dead process could no longer touch.
    bool IsEmpty() override { return !dead_ && record_.IsEmpty(); }
    void Save() override
    {
        // Asked before saving: a save made while the count still stands reaches the file, and the
        // first one after the lowering is already lost. This is what makes the order of saving and
        // lowering visible to the test.
        if (lowered_())
            dead_ = true;
        if (!dead_)
            record_.Save();
    }
    void RemoveSection(const std::wstring& section) override { record_.RemoveSection(section); }
    std::wstring GetRealIdent(const std::wstring& ident, const std::wstring& caption, bool& is64Bit) override
    {
        return record_.GetRealIdent(ident, caption, is64Bit);
    }
    bool IsXmlFormat() override { return record_.IsXmlFormat(); }
    std::size_t GetEntryCount(const std::wstring& section) override { return record_.GetEntryCount(section); }
    bool SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override
    {
        return record_.SetEntryKind(section, key, kind);
    }
    bool RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind) override
    {
        return record_.RemoveEntry(section, key, kind);
    }
    std::vector<std::wstring> GetNotes() override { return record_.GetNotes(); }
    // A note is added in memory even after the kill, but it gets into the file only with a Save
    // that is let through.
    void AddNote(const std::wstring& key, const std::wstring& kind) override { record_.AddNote(key, kind); }
    void RemoveNotes() override { record_.RemoveNotes(); }

private:
    OvUninstallLog& record_;
    std::function<bool()> lowered_;
    bool dead_ = false;
};

// Texts in an XML record are escaped twice: once by the record, once by the writer.
std::wstring XmlRecordText(const std::wstring& text)
{
    std::wstring escaped;
    // A name such as R&D is written as R&amp;amp;D: the XML reader turns that into R&amp;D, and
    // the record's own unescaping into R&D. Only the ampersand is treated, so the text must hold
    // no other character that XML reserves.
    for (wchar_t c : text)
        escaped += c == L'&' ? std::wstring(L"&amp;amp;") : std::wstring(1, c);
    return escaped;
}

// Runs the same removal twice over one record file, with the first run losing its saves as soon as
// the count changes. The first run has to save the changed entry and its note before it lowers the
// count from 2 to 1. The second one must understand from them that the lowering was done, and must
// not take the count to 0, which would delete a file another product needs.
TEST(FileCopy, AKillAfterACountWasLoweredNeverLowersItAgainOnTheNextRun)
{
    struct Case {
        const char* label;
        bool xml;
        bool dword;
        bool onlyShared; // the section holds nothing but the shared file's entry
    } cases[] = {
        {"INI record, DWORD count", false, true, false},
        {"INI record, text count", false, false, false},
        {"XML record, DWORD count", true, true, false},
        {"XML record, text count", true, false, false},
        // Nothing else to remove: the next run must still find the section, and
        // take it and the record away.
        {"INI record holding only the shared file", false, true, true},
        {"XML record holding only the shared file", true, false, true},
    };
    ScratchFolder folder;
    // An empty script: the runs are silent, so no box is expected.
    ScriptedController controller({});
    ControllerRegistration registration(controller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The '&' is escaped in the XML record: the entry must still be found by its path.
        const std::wstring shared = folder.Path() + UniqueName(L"R&D shared") + L".dll";
        const std::wstring own = folder.Path() + UniqueName(L"own") + L".dat";
        const std::wstring recordPath = folder.Path() + UniqueName(L"Product") + (c.xml ? L".xml" : L".isu");
        MakeFile(shared);
        if (!c.onlyShared)
            MakeFile(own);
        // Built here so that the XML text below can leave it out when the shared file is the
        // section's sole entry.
        const std::wstring ownXml = L"\t\t<FileCopy2>" + XmlRecordText(own) + L"</FileCopy2>\r\n";
        if (c.xml)
            WriteUtf8File(recordPath, L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL>\r\n"
                                      L"\t<Entry Caption=\"C&gt;x0\" GUID=\"C&gt;x0\">\r\n"
                                      L"\t\t<FileCopy3>"
                                          + XmlRecordText(shared) + L"</FileCopy3>\r\n"
                                          + (c.onlyShared ? std::wstring() : ownXml) + L"\t</Entry>\r\n</ALL>\r\n");
        else if (c.onlyShared)
            WriteAnsiLines(recordPath, {L"[C>x0]", shared + L"=FileCopy3"});
        else
            WriteAnsiLines(recordPath,
                           {L"[C>x0]", L"C=Product>Component", shared + L"=FileCopy3", own + L"=FileCopy2"});
        // What the killed run saved before it lowered the count: the entry keeps the
        // file, in its place.
        std::vector<std::wstring> savedBeforeTheKill;
        if (!c.xml && !c.onlyShared)
            savedBeforeTheKill.push_back(L"C=Product>Component");
        // The killed run turned FileCopy3 into FileCopy0, a kind that keeps the file, instead of
        // removing the entry. The order of the entries has to stay as it was.
        savedBeforeTheKill.push_back(shared + L"=FileCopy0");
        if (!c.onlyShared)
            savedBeforeTheKill.push_back(own + L"=FileCopy2");
        // A new object reads the file each time. The factory would hand out the record it already
        // holds for the path, and changes that were never saved would seem to have survived.
        auto readRecord = [&]() -> std::unique_ptr<OvUninstallLog> {
            if (c.xml)
                return std::unique_ptr<OvUninstallLog>(new OvUninstallXmlLog(recordPath));
            return std::unique_ptr<OvUninstallLog>(new OvUninstallIniLog(recordPath));
        };
        // Gives the count as text for both kinds, so that the callback and the checks below
        // compare one form.
        auto count = [&]() {
            return c.dword ? std::to_wstring(rp::Dword(HKEY_LOCAL_MACHINE, kSharedDlls, shared))
                           : rp::Text(HKEY_LOCAL_MACHINE, kSharedDlls, shared);
        };
        if (c.dword)
            rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, shared, 2);
        else
            rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, shared, L"2");

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run == 1 ? "killed run" : "next run");
            // Each run reads the record from its file, as a new process does.
            const std::unique_ptr<OvUninstallLog> file = readRecord();
            // The count starts at 2, so any other value means the lowering has happened; the next
            // Save or OpenSection then counts as coming after the kill.
            KilledOnceCountIsLowered killed(*file, [&]() { return count() != L"2"; });
            ComponentJob job;
            job.ident = L"C>x0";
            job.recordPath = recordPath;
            job.silent = true;
            // Only the first run works through the wrapper; the second uses the plain record and
            // can save its end.
            job.record = run == 1 ? static_cast<OvUninstallLog*>(&killed) : file.get();
            std::vector<std::wstring> keys;
            UninstallComponent(job, &keys);

            // Holds after both runs. The first lowers 2 to 1. The second finds 1, which no longer
            // matches the 2 noted before the lowering, and so leaves it.
            EXPECT_EQ(count(), L"1") << "lowered once; another product still holds the file";
            EXPECT_TRUE(Exists(shared));
            if (!c.onlyShared) {
                // The private file is gone after the first run already, although its entry is
                // still in the saved record; the next run must cope with an entry whose file is
                // missing.
                EXPECT_FALSE(Exists(own));
            }
            // The killed run never saved its end; the next one removed the section.
            // Its notes stay until the run's end (the model's) deletes the record.
            EXPECT_TRUE(Exists(recordPath));
            if (run == 1) {
                // Read back from the file, so it shows what a new process would find: the changed
                // entry for the shared file, and the others as if nothing had been done yet.
                EXPECT_EQ(readRecord()->GetSectionEntries(L"C>x0"), savedBeforeTheKill);
            } else {
                // No section is left, yet the file stays because of its notes; these are needed
                // until the whole removal ends, not just this component.
                EXPECT_TRUE(readRecord()->GetSectionNames().empty());
                EXPECT_FALSE(readRecord()->GetNotes().empty());
            }
        }
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kSharedDlls, shared);
        DeleteFileW(shared.c_str());
    }
}

// In the registry an empty value name means the key's default value. The test gives the default a
// valid count of 3, so a function that let the empty path through would change it visibly, by
// deleting it or lowering it to 2.
TEST(SharedDlls, AnEmptyPathNamesNoValueNotTheListsDefault)
{
    // An empty "LinkFile" or file entry would otherwise take the key's default value.
    const bool hadDefault = rp::ValueExists(HKEY_LOCAL_MACHINE, kSharedDlls, L"");
    const std::wstring before = rp::Text(HKEY_LOCAL_MACHINE, kSharedDlls, L"");
    rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, L"", L"3");
    RemoveSharedDllEntry(L"");
    // -1 is kSharedDllNoCount: an empty path is answered like a path that has no value.
    EXPECT_EQ(ReleaseSharedDll(L""), -1);
    EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, kSharedDlls, L""), L"3");
    // The default value is not the test's own, so what was there before is put back, and a default
    // that did not exist is removed again.
    if (hadDefault)
        rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, L"", before);
    else
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kSharedDlls, L"");
}

// 0x80000005 is 2147483653, six above INT_MAX. Cast to int unchecked it would be negative and
// might pass for a used-up count, so the value has to stay exactly as it is.
TEST(SharedDlls, ACountBeyondTheIntRangeIsNeitherLoweredNorDropped)
{
    const std::wstring file = L"C:\\" + UniqueName(L"ovcount") + L".dll";
    rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, file, 0x80000005u);
    EXPECT_EQ(ReleaseSharedDll(file), kSharedDllUnreadable);
    EXPECT_EQ(rp::Dword(HKEY_LOCAL_MACHINE, kSharedDlls, file), 0x80000005u);
    rp::DeleteValue(HKEY_LOCAL_MACHINE, kSharedDlls, file);
    // With the value deleted the answer changes, which shows that a missing count and an
    // unreadable one are told apart.
    EXPECT_EQ(ReleaseSharedDll(file), kSharedDllNoCount);
}

// The entries name parents before their children, so working in record order would find P still
// holding Sub. P can go only if the deeper folders go first; Busy stays because of a file the
// record does not name.
TEST(CreateFolder, ChildrenBeforeParentsOnlyWhenEmptyNeverTheDesktop)
{
    ComponentRun run;
    const std::wstring p = run.Folder() + L"P";
    const std::wstring busy = run.Folder() + L"Busy";
    CreateDirectoryW(p.c_str(), nullptr);
    CreateDirectoryW((p + L"\\Sub").c_str(), nullptr);
    CreateDirectoryW((p + L"\\Sub\\Deeper").c_str(), nullptr);
    MakeFile(busy + L"\\Sub\\user.txt");
    const std::wstring desktop = RemoveBackslash(DesktopFolder());
    // Makes sure that the desktop folder exists, perhaps empty, so that its survival means
    // something; when it is already there the call fails without harm.
    CreateDirectoryW(desktop.c_str(), nullptr);
    // No entry names P\Sub, but P can go only after it, so Sub must have been removed as a parent
    // left empty by Deeper.
    const ComponentRun::Result result = run.Run({
        p + L"=CreateFolder",
        p + L"\\Sub\\Deeper=createfolder",
        busy + L"=CreateFolder",
        busy + L"\\Sub=CreateFolder",
        desktop + L"=CreateFolder",
    });
    // One step for each folder entry, including those whose folder is kept.
    EXPECT_EQ(result.steps, 5);
    EXPECT_FALSE(Exists(p));
    EXPECT_TRUE(Exists(busy + L"\\Sub\\user.txt"));
    EXPECT_TRUE(Exists(desktop));
    EXPECT_TRUE(Exists(run.Folder())) << "the parent holding the record stays";
}

// The folder Lib is emptied by the file step and may be gone before its own entry is reached. That
// must be no error: the folder entries still count their steps, three files and two folders making
// 5, and no deleteDirError is logged.
TEST(FilesAndFolders, FilesGoLastFirstAndTheirFoldersWithThem)
{
    ComponentRun run;
    const std::wstring app = run.Folder() + L"App\\";
    MakeFile(app + L"a.exe");
    MakeFile(app + L"Lib\\b.dll");
    MakeFile(app + L"Lib\\c.dll");
    const ComponentRun::Result result = run.Run({
        app + L"a.exe=FileCopy",
        app + L"Lib\\b.dll=FileCopy",
        app + L"Lib\\c.dll=FileCopy",
        app + L"Lib=CreateFolder",
        run.Folder() + L"App=CreateFolder",
    });
    EXPECT_EQ(result.steps, 5);
    EXPECT_FALSE(Exists(app));
    EXPECT_FALSE(Contains(result.log, L"deleteDirError")) << Joined(result.log);
}

// The record has no CreateFolder entry here, so any folder that goes does so because the file step
// emptied it. B\Deep shows that this climbs: once Deep is gone B is empty too and follows, while C
// and with it App stay for the file nobody recorded.
TEST(FilesAndFolders, FoldersEmptiedByTheFileStepGoWithoutAnyFolderEntry)
{
    ComponentRun run;
    const std::wstring app = run.Folder() + L"App\\";
    // Files of two folders interleaved; a third folder keeps a file nobody recorded.
    for (const wchar_t* file : {L"A\\1.dll", L"B\\1.dll", L"A\\2.dll", L"B\\Deep\\3.dll", L"C\\4.dll", L"C\\user.txt"})
        MakeFile(app + file);
    const ComponentRun::Result result = run.Run({
        app + L"A\\1.dll=FileCopy",
        app + L"B\\1.dll=FileCopy",
        app + L"A\\2.dll=FileCopy",
        app + L"B\\Deep\\3.dll=FileCopy",
        app + L"C\\4.dll=FileCopy",
        app + L"A\\missing.dll=FileCopy",
    });
    // Five files exist and count; the entry for missing.dll finds no file and adds nothing.
    EXPECT_EQ(result.steps, 5);
    EXPECT_FALSE(Exists(app + L"A"));
    EXPECT_FALSE(Exists(app + L"B"));
    EXPECT_TRUE(Exists(app + L"C\\user.txt"));
    EXPECT_FALSE(Exists(app + L"C\\4.dll"));
    EXPECT_TRUE(Exists(app)) << "still holds C";
}

// Removing the last file of a folder normally takes the folder too. The system's temporary folder
// and the public documents are exempt from that, and also from CreateFolder entries that name them
// outright; App gets the same treatment in the same run and has to go.
TEST(FilesAndFolders, TheShellsFoldersStayWhenTheirOnlyFilesGoAndWhenTheRecordNamesThem)
{
    // A fresh prefix leaves both empty: the record's files are all they hold.
    const std::wstring temp = L"C:\\windows\\temp";
    const std::wstring documents = L"C:\\users\\Public\\Documents";
    const std::wstring inTemp = temp + L"\\" + UniqueName(L"ovshell") + L".txt";
    const std::wstring inDocuments = documents + L"\\" + UniqueName(L"ovshell") + L".txt";
    ComponentRun run;
    const std::wstring app = run.Folder() + L"App";
    for (const std::wstring& file : {inTemp, inDocuments, app + L"\\Sub\\a.dll"})
        MakeFile(file);
    const ComponentRun::Result result = run.Run({
        inTemp + L"=FileCopy",
        inDocuments + L"=FileCopy",
        app + L"\\Sub\\a.dll=FileCopy",
        temp + L"=CreateFolder",
        documents + L"=CreateFolder",
        L"C:\\users\\Public=CreateFolder",
        app + L"=CreateFolder",
    });
    EXPECT_FALSE(Exists(inTemp));
    EXPECT_FALSE(Exists(inDocuments));
    EXPECT_TRUE(Exists(temp));
    EXPECT_TRUE(Exists(documents));
    EXPECT_FALSE(Exists(app)) << "the product's own folder still goes";
    // Keeping such a folder is a decision and not a failed deletion, so no error line may appear
    // for it.
    EXPECT_FALSE(Contains(result.log, L"deleteDirError")) << Joined(result.log);
    // Put back for the other tests, should they have gone.
    CreateDirectoryW(temp.c_str(), nullptr);
    CreateDirectoryW(documents.c_str(), nullptr);
}

// A relative path would be resolved against whatever folder the process happens to run in. The
// test makes that folder hold a match for each relative entry, so an entry that is not skipped
// destroys something the checks can see.
TEST(FilesAndFolders, EntriesWithoutAnAbsolutePathAreSkippedWhateverTheWorkingFolderHolds)
{
    ComponentRun run;
    // The working folder holds files and folders of the relative names.
    const std::wstring work = run.Folder() + L"Work\\";
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    for (const wchar_t* file : {L"msvcp100.dll", L"sub\\a.txt", L"b.txt", L"rel.lnk", L"rel.ini", L"Emptied\\c.txt"})
        MakeFile(work + file);
    CreateFolderTree(work + L"Plain");
    // Asserted, because without the change of folder the names would match nothing and the test
    // would pass without proving anything.
    ASSERT_TRUE(SetCurrentDirectoryW(work.c_str()));
    ComponentRun::Options options;
    options.linkFile = L"rel.lnk"; // the product's "LinkFile", taken once the record is empty
    // "C:b.txt" names a drive but has no backslash after it, so Windows resolves it against the
    // current folder of that drive; it has to be skipped like the plain relative names.
    const ComponentRun::Result result = run.Run(
        {
            L"msvcp100.dll=FileCopy",
            L"sub\\a.txt=FileCopy2",
            L".\\b.txt=FileCopy",
            L"C:b.txt=FileCopy",
            L"Emptied\\c.txt=FileCopy",
            L"rel.lnk=LNK",
            L"Plain=CreateFolder",
            L"Emptied=CreateFolder",
            Join({L"rel.ini", L"S", L"K", L"V", L"0", L"1"}, kSep1) + L"=WriteINIs",
        },
        options);
    // Set back before the checks: the working folder is one for the whole process, and Windows
    // does not delete a folder that is in use as one, which would hinder the scratch folder's
    // removal.
    SetCurrentDirectoryW(before);
    // Skipped entries do not hold the component back: its section and the record file still go,
    // which is what brings the product's LinkFile into play.
    EXPECT_FALSE(result.recordFileLeft);
    EXPECT_TRUE(Contains(result.log, L"LinkFile without an absolute path left alone: rel.lnk"));
    for (const wchar_t* file : {L"msvcp100.dll", L"sub\\a.txt", L"b.txt", L"rel.lnk", L"Emptied\\c.txt", L"Plain"})
        EXPECT_TRUE(Exists(work + file)) << Narrow(file);
    EXPECT_EQ(ReadUtf8File(work + L"rel.ini"), L"installed") << "neither rewritten nor deleted";
    EXPECT_EQ(result.steps, 2) << "the shortcut's and the INI entry's, counted before they are looked at";
    size_t skipped = 0;
    for (const std::wstring& line : result.log)
        skipped += line.find(L"Entry without an absolute path skipped: ") != std::wstring::npos;
    // Nine entries, nine messages. The product's LinkFile is reported with a text of its own and
    // is not among them.
    EXPECT_EQ(skipped, 9u) << Joined(result.log);
}

// ---------------------------------------------------------------------------
// Programs
// ---------------------------------------------------------------------------

TEST(Execute, WaitedAndNotWaitedProgramsGetTheOldVersion)
{
    ComponentRun run;
    const std::wstring base = L"Software\\" + UniqueName(L"OvEngineOldVer");
    ScratchKey without(base + L"A");
    ScratchKey withVersion(base + L"B");
    // Of the keys named in the OldVerKey entry, Missing does not exist and A has no Version, so B
    // is the first to give one. C has another version, so that taking a later key would show as
    // 9.9.
    withVersion.SetString(L"Version", L"7.2");
    ScratchKey later(base + L"C");
    later.SetString(L"Version", L"9.9");

    const std::wstring helper = HelperProcess::DefaultProgram();
    const std::wstring waited = run.Folder() + L"waited.txt";
    const std::wstring started = run.Folder() + L"started.txt";
    const ComponentRun::Result result = run.Run({
        Join({helper, L"record \"" + waited + L"\" /uninstall /from:%oldvervalue% again:%OLDVERVALUE%", L"1", L"1"},
             kSep1)
            + L"=Execute",
        Join({helper, L"record \"" + started + L"\" /quiet", L"0", L"1"}, kSep1) + L"=execute",
        Join({helper, L"three fields", L"1"}, kSep1) + L"=Execute",
        Join({run.Folder() + L"missing.exe", L"", L"1", L"0"}, kSep1) + L"=Execute",
        base + L"Missing;" + base + L"A;;" + base + L"B;" + base + L"C=OldVerKey",
        base + L"C=OldVerKey",
    });
    // The four are the waited program, the one not waited for, the entry with three fields and the
    // one whose program is missing; the OldVerKey entries count none.
    EXPECT_EQ(result.steps, 4) << "one per Execute entry, the malformed one included";
    EXPECT_TRUE(Contains(result.log, L"Uninstall Execute Param Error"));
    // The waited program had ended before the step returned.
    const std::vector<std::wstring> waitedLines = Lines(ReadUtf8File(waited));
    ASSERT_EQ(waitedLines.size(), 1u);
    // Both spellings of the placeholder become 7.2, so it is found ignoring case and each
    // occurrence is replaced. The second OldVerKey entry, naming C alone, must not override the
    // version already found.
    EXPECT_NE(waitedLines[0].find(L" /uninstall /from:7.2 again:7.2"), std::wstring::npos) << Narrow(waitedLines[0]);
    // The other one runs on its own; wait for its trace.
    for (int i = 0; i < 600 && ReadUtf8File(started).empty(); ++i)
        Sleep(50);
    const std::vector<std::wstring> startedLines = Lines(ReadUtf8File(started));
    ASSERT_EQ(startedLines.size(), 1u);
    EXPECT_NE(startedLines[0].find(L"/quiet"), std::wstring::npos);
}

// Windows tries an unquoted path with blanks piece by piece, so "<folder>Program Files\..." could
// start <folder>Program.exe. A copy of the helper is placed at just that spot, where it would be
// found if the path were passed on without quotes or if the missing tool.exe were started
// regardless.
TEST(Execute, AProgramWithBlanksInItsPathIsQuotedAMissingOneIsNotStartedABareNameIsSearched)
{
    ComponentRun run;
    const std::wstring helper = HelperProcess::DefaultProgram();
    // What an unquoted "<folder>Program Files\Vendor\tool.exe" would start instead.
    const std::wstring program = run.Folder() + L"Program.exe";
    ASSERT_TRUE(CopyFileW(helper.c_str(), program.c_str(), FALSE));
    const std::wstring vendor = run.Folder() + L"Program Files\\Vendor\\";
    CreateFolderTree(vendor + L"Real Tool");
    const std::wstring tool = vendor + L"Real Tool\\tool.exe";
    ASSERT_TRUE(CopyFileW(helper.c_str(), tool.c_str(), FALSE));
    const std::wstring out = run.Folder() + L"ran.txt";
    const std::wstring bareOut = run.Folder() + L"bare.txt";
    const ComponentRun::Result result = run.Run({
        Join({vendor + L"tool.exe", L"record \"" + out + L"\" missing", L"1", L"0"}, kSep1) + L"=Execute",
        Join({vendor + L"gone.exe", L"", L"0", L"0"}, kSep1) + L"=Execute",
        Join({tool, L"record \"" + out + L"\" real", L"1", L"0"}, kSep1) + L"=Execute",
        // Found beside the running program, as the system finds a bare name.
        Join({L"ov_test_helper", L"record \"" + bareOut + L"\" bare", L"1", L"0"}, kSep1) + L"=Execute",
    });
    EXPECT_EQ(result.steps, 4);
    EXPECT_FALSE(Exists(program + L".ran")) << Narrow(ReadUtf8File(program + L".ran"));
    const std::vector<std::wstring> ran = Lines(ReadUtf8File(out));
    // The entry for the missing tool.exe and the one for the real tool write to the same file, so
    // a single line shows that just one of them ran, and the text "real" shows which.
    ASSERT_EQ(ran.size(), 1u) << Joined(ran);
    EXPECT_NE(ran[0].find(L" real"), std::wstring::npos) << Narrow(ran[0]);
    // The bare name has neither folder nor extension. It must escape both the check for a missing
    // file and the rule for relative paths, and be left to the system's search.
    EXPECT_EQ(Lines(ReadUtf8File(bareOut)).size(), 1u);
    for (const wchar_t* missing : {L"tool.exe", L"gone.exe"}) {
        EXPECT_TRUE(Contains(result.log, L"Program to run at uninstall not found, not started: " + vendor + missing))
            << Joined(result.log);
    }
}

// With no OldVerKey entry there is no version to put in. The placeholder must become empty text,
// not reach the program as written, so "[%OldVerValue%]" arrives as "[]"; the brackets make the
// empty place visible.
TEST(Execute, WithoutAnOldVersionThePlaceholderGoes)
{
    ComponentRun run;
    const std::wstring out = run.Folder() + L"out.txt";
    run.Run({Join({HelperProcess::DefaultProgram(), L"record \"" + out + L"\" [%OldVerValue%]", L"1", L"0"}, kSep1)
             + L"=Execute"});
    const std::vector<std::wstring> lines = Lines(ReadUtf8File(out));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(L" []"), std::wstring::npos) << Narrow(lines[0]);
}

// ---------------------------------------------------------------------------
// The sequence
// ---------------------------------------------------------------------------

TEST(FilesAndFolders, ReadOnlyFilesAreDeletedNotMovedAsideForARestart)
{
    ComponentRun run;
    const std::wstring app = run.Folder() + L"ReadOnly\\";
    // One file for each kind of entry used below, FileCopy, FileCopy2 and LNK, so that the
    // read-only attribute is tried in the file step and in the shortcut step.
    const std::vector<std::wstring> files = {app + L"a.dll", app + L"Sub\\b.dat", app + L"Menu\\c.lnk"};
    for (const std::wstring& file : files) {
        MakeFile(file);
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    }
    // Checks the premise: if the platform deleted read-only files by itself, the run below would
    // prove nothing about the engine. The file is still there for the run afterwards.
    ASSERT_FALSE(DeleteFileW(files[0].c_str())) << "the platform refuses a read-only file";
    const ComponentRun::Result result = run.Run({
        files[0] + L"=FileCopy",
        files[1] + L"=FileCopy2",
        files[2] + L"=LNK",
        app + L"Sub=CreateFolder",
    });
    for (const std::wstring& file : files)
        EXPECT_FALSE(Exists(file)) << Narrow(file);
    // Neither Menu nor the folder above it has an entry; they go because their last content went.
    EXPECT_FALSE(Exists(app)) << "its folders went with the files";
    EXPECT_FALSE(Contains(result.log, L"deleteFileError")) << Joined(result.log);
    // Nothing was moved aside for a restart (into the temporary folder, on this drive).
    WIN32_FIND_DATAW found;
    const FindHandle aside(FindFirstFileW((TempFolder() + L"TarvenneInstallSetup*").c_str(), &found));
    // An invalid find handle means no file matches the pattern, so no file was moved into the
    // temporary folder to be deleted at a restart.
    EXPECT_FALSE(aside);
}

// A shortcut entry may name something other than a link. Here it names a copy of the helper, which
// would betray being started by the file it leaves beside itself; it must be deleted like any
// file.
TEST(Shortcuts, AnEntryNamingAProgramDeletesItAsAFileWithoutStartingIt)
{
    ComponentRun run;
    // The helper started without arguments leaves <its path>.ran.
    const std::wstring tool = run.Folder() + L"Tools\\tool.exe";
    CreateFolderTree(run.Folder() + L"Tools");
    ASSERT_TRUE(CopyFileW(HelperProcess::DefaultProgram().c_str(), tool.c_str(), FALSE));
    // The upper-case extension shows that a link is removed whatever the letter case of its
    // suffix.
    const std::wstring link = run.Folder() + L"Menu\\Tool.LNK";
    MakeFile(link);
    const ComponentRun::Result result = run.Run({tool + L"=LNK", link + L"=LNK"});
    EXPECT_EQ(result.steps, 2);
    EXPECT_FALSE(Exists(tool));
    EXPECT_FALSE(Exists(link));
    EXPECT_FALSE(Exists(run.Folder() + L"Menu"));
    // A program the shell started runs on its own: give it time to leave its trace.
    for (int i = 0; i < 40 && !Exists(tool + L".ran"); ++i)
        Sleep(50);
    EXPECT_FALSE(Exists(tool + L".ran")) << "the program was started";
}

// Follows one small component through the whole sequence and compares the log as a whole, so an
// extra warning or a step out of order fails. Removing the last section also takes the record
// file, the product's shortcut with its folder, and the component's place in the shared list.
TEST(Sequence, LogLinesInOrderRecordSavedThenDeleted)
{
    ComponentRun run;
    const std::wstring link = run.Folder() + L"Links\\Product.lnk";
    MakeFile(link);
    const ComponentRun::Result result = run.Run({link + L"=LNK", L"DisplayName=Product"});
    EXPECT_FALSE(Exists(link));
    EXPECT_FALSE(Exists(run.Folder() + L"Links"));
    EXPECT_FALSE(result.recordFileLeft) << "the record held only this component";
    EXPECT_FALSE(result.linkLeft) << "the record went, so did the product's shortcut";
    EXPECT_FALSE(Exists(run.Folder() + L"Product link")) << "with the folder it emptied";
    // Just the component's own bracketed item is cut out; its two neighbours keep their text and
    // order.
    EXPECT_EQ(result.sharedComponents, L"[Before>x0][After>x0]");
    const std::vector<std::wstring> expected = {
        L"<i> DoUninstallComponent begin:C>x0",
        L"<i> readSectionKeyValue Finished",
        L"<i> doUnSysEnvs Finished",
        L"<i> doExecutes Finished",
        L"<i> doDeleteLinkFiles Finished",
        L"<i> doDeleteRegValues Finished",
        L"<i> doDeleteRegKeys Finished",
        L"<i> doDeleteFiles Finished",
        L"<i> doDeletePaths Finished",
        L"<i> DoUninstallComponent Finished",
    };
    EXPECT_EQ(result.log, expected) << Joined(result.log);
}

// When there is nothing to undo, the run must stop before it touches the record, the product's
// shortcut or its shared list. An ident the record does not know and an INI section without
// entries end in the same log line.
TEST(Sequence, AnEmptyOrMissingSectionChangesNothing)
{
    ComponentRun run;
    struct Case {
        const char* label;
        std::wstring ident;
        std::wstring line;
    } cases[] = {
        {"unknown ident", L"Other>x0", L"<i> Query Uninstall Log Failed, sRealIdent = Other>x0"},
        {"section without entries", L"E>x0", L"<i> Query Uninstall Log Failed, sRealIdent = E>x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::wstring record = run.Folder() + UniqueName(L"kept") + L".isu";
        WriteAnsiLines(record, {L"[C>x0]", L"C=Product>Component", L"[E>x0]"});
        run.ResetProduct();
        ComponentJob job;
        job.ident = c.ident;
        job.recordPath = record;
        job.productKey = run.ProductKey();
        job.record = OvUninstallLogFactory::Instance().GetLog(record);
        const size_t before = ComponentRun::LogLines().size();
        UninstallComponent(job, nullptr);
        const std::vector<std::wstring> log = ComponentRun::LogLines();
        // Asserted first, because the next check reads the last line: if the run logged nothing,
        // that line would come from an earlier one.
        ASSERT_GT(log.size(), before);
        EXPECT_EQ(log.back(), c.line);
        EXPECT_TRUE(Exists(record));
        EXPECT_TRUE(Exists(run.LinkPath()));
        EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, ProductUninstallKey(run.ProductKey()), L"SharedComponent"),
                  ComponentRun::kSharedComponents);
    }
    // A record the factory cannot open (no accepted suffix) removes nothing.
    run.ResetProduct();
    ComponentJob job;
    job.ident = L"C>x0";
    // The suffix is neither .isu nor .xml, and job.record is not set, so the run has no record to
    // ask for the section's name and ends with a different message.
    job.recordPath = run.Folder() + L"record.txt";
    job.productKey = run.ProductKey();
    UninstallComponent(job, nullptr);
    EXPECT_EQ(ComponentRun::LogLines().back(), L"<i> GetRealIdent is Empty");
    EXPECT_TRUE(Exists(run.LinkPath()));
}

// The product's shortcut may go only with the last section of the record. After the first
// component the other section is still there, so record and shortcut stay and only the shared list
// gets shorter; the second one finds the record empty and takes both.
TEST(Sequence, TwoComponentsOfOneRecordTheSecondTakesTheRecordAndTheProductsShortcut)
{
    ComponentRun run;
    run.ResetProduct();
    const std::wstring record = run.Folder() + L"Two.isu";
    const std::wstring first = run.Folder() + L"App\\first.dll";
    const std::wstring second = run.Folder() + L"App\\second.dll";
    MakeFile(first);
    MakeFile(second);
    WriteAnsiLines(record, {L"[C>x0]", L"C=Product>First", first + L"=FileCopy", L"[After>x0]", L"After=Product>Second",
                            second + L"=FileCopy"});
    const std::wstring sharedKey = ProductUninstallKey(run.ProductKey());
    struct Step {
        const wchar_t* ident;
        bool recordLeft;
        bool linkLeft;
        const wchar_t* shared;
    } steps[] = {
        {L"C>x0", true, true, L"[Before>x0][After>x0]"},
        {L"After>x0", false, false, L"[Before>x0]"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(Narrow(step.ident));
        ComponentJob job;
        job.ident = step.ident;
        job.recordPath = record;
        job.productKey = run.ProductKey();
        // The factory keeps a path's record, so the second step goes on with the object the first
        // one changed.
        job.record = OvUninstallLogFactory::Instance().GetLog(record);
        UninstallComponent(job, nullptr);
        EXPECT_EQ(Exists(record), step.recordLeft);
        EXPECT_EQ(Exists(run.LinkPath()), step.linkLeft);
        EXPECT_EQ(rp::Text(HKEY_LOCAL_MACHINE, sharedKey, L"SharedComponent"), step.shared);
    }
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
}

// Unlike an INI section without entries, which is kept, an empty XML section is removed although
// the log line is the same. Beside another section the file stays with that one; as the only
// section it takes the file with it.
TEST(Sequence, AnXmlSectionWithoutEntriesHasNothingToUndoAndGoes)
{
    // Kept, it would keep the product from ever being removed completely.
    ComponentRun run;
    const std::wstring empty = L"\t<Entry Caption=\"E&gt;x0\" GUID=\"E&gt;x0\"></Entry>\r\n";
    const std::wstring other = L"\t<Entry Caption=\"C&gt;x0\" GUID=\"C&gt;x0\"><CreateFolder>C:\\X</CreateFolder>"
                               L"</Entry>\r\n";
    const struct {
        const char* label;
        std::wstring entries;
        std::vector<std::wstring> left; // sections left; none: the record file is deleted
    } cases[] = {
        {"beside another section", empty + other, {L"C>x0"}},
        {"the only one", empty, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::wstring record = run.Folder() + UniqueName(L"empty") + L".xml";
        WriteUtf8File(record, L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL>\r\n" + c.entries + L"</ALL>\r\n");
        // No product key is set, so these runs are about the record alone.
        ComponentJob job;
        job.ident = L"E>x0";
        job.recordPath = record;
        job.record = OvUninstallLogFactory::Instance().GetLog(record);
        UninstallComponent(job, nullptr);
        EXPECT_EQ(ComponentRun::LogLines().back(), L"<i> Query Uninstall Log Failed, sRealIdent = E>x0");
        EXPECT_EQ(Exists(record), !c.left.empty());
        if (!c.left.empty()) {
            // Read through a new object from the file, since the factory's record would show the
            // change even if it had never been saved.
            EXPECT_EQ(OvUninstallXmlLog(record).GetSectionNames(), c.left);
        }
    }
}

} // namespace
