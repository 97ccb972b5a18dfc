// Product discovery against the real registry and files: each case writes the
// product's Uninstall key, its records and the programs-folder values, runs the
// model probe under the product's name and compares everything the model found.
#include "ProbeRun.h"
#include "RegistryValueRestorer.h"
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

// Ends in a backslash because the product key is appended to it directly; kCurrentVersion has
// none, being passed whole with the value name as a separate argument.
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kCurrentVersion[] = L"Software\\Microsoft\\Windows\\CurrentVersion";
const wchar_t kInfoFolder[] = L"Brelmont Installation Information\\";
// What probe.Run must return for a dump before its output is worth comparing.
const int kProbeDone = 3;

// Where the programs folder is read from in a case.
enum class Programs { X86, FallbackAbsent, FallbackEmpty };

// One row of the table. Rows are filled by position, so a field added or moved here shifts the
// meaning of every row in Cases().
struct DiscoveryCase {
    const char* name;
    // When false, strings and dwords are not written at all. The expected output differs too:
    // without the key there is no picture line, while a key without values gives one empty
    // picture.
    bool uninstallKey;
    // Kept apart from dwords so that a row chooses the registry type as well as the data: IsInter
    // as the string "1" must leave international at 0, while the number 1 turns it on.
    std::vector<std::pair<std::wstring, std::wstring>> strings;
    std::vector<std::pair<std::wstring, DWORD>> dwords;
    std::vector<std::wstring> isuRecord; // lines of <key>.isu; none: no file
    std::wstring xmlRecord;              // text of <key>.xml; empty: no file
    std::vector<std::wstring> sharedRecord;
    Programs programs;
    // With ".v2" the product key itself contains a dot, so a probe that cut its name at the first
    // dot would report the wrong productKey and record path.
    std::wstring keySuffix; // appended to the unique product key
    // Every line the probe must write, in order. {dir} is the product's folder,
    // {key} the product key, {shared} the shared record's path.
    std::vector<std::wstring> expected;
};

// The separator a record puts between a component's path and "x64". The row using it expects the
// node path Main>Tools> with neither the separator nor the suffix left in it.
const std::wstring kDel(1, L'\x7F');

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const DiscoveryCase& c, std::ostream* os)
{
    *os << c.name;
}

// The expected lines keep their placeholders here because the folder and the product key are made
// afresh for each test; the test body fills them in just before comparing.
std::vector<DiscoveryCase> Cases()
{
    // Expected lines follow the dump's fixed order: key, international, the two record paths,
    // archive, pictures, display name, hasShared, then nodes with the shared ones first. A list
    // value gives one line per piece, so Picture "a;;b" must yield "a", an empty picture and "b".
    // In the [A][B][C] row, B is absent from the shared record and Unlisted is absent from the
    // value, so neither appears, and A precedes C although the record holds C first.
    return {
        {"no Uninstall key: defaults, records still read",
         false,
         {},
         {},
         {L"[Core>x0]", L"Core=Suite>Core"},
         L"",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"displayName=", L"hasShared=0", L"node=Suite>||100||",
          L"node=Suite>Core>|Core>x0|100|{dir}{key}.isu|"}},
        {"key present without values: one empty picture",
         true,
         {},
         {},
         {},
         L"",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=0"}},
        {"IsInter 1 reads the xml record",
         true,
         {},
         {{L"IsInter", 1}},
         {L"[Other>x0]", L"Other=Other"},
         L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL><Entry Caption=\"Core>x0\" GUID=\"Core>x0\">"
         L"<FileCopy>C:\\core.dll</FileCopy></Entry></ALL>\r\n",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=1", L"recordPath={dir}{key}.xml", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=0",
          L"node=Core>|Core>x0|100|{dir}{key}.xml|"}},
        {"IsInter 4294967295 is negative and keeps the isu record",
         true,
         {},
         {{L"IsInter", 4294967295u}},
         {L"[Other>x0]", L"Other=Other"},
         L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL><Entry Caption=\"Core>x0\" GUID=\"Core>x0\">"
         L"</Entry></ALL>\r\n",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=0",
          L"node=Other>|Other>x0|100|{dir}{key}.isu|"}},
        {"IsInter written as a string is not a number",
         true,
         {{L"IsInter", L"1"}},
         {},
         {},
         L"",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=0"}},
        {"Res empty and Picture empty",
         true,
         {{L"Res", L""}, {L"Picture", L""}, {L"DisplayName", L"Brelmont Cost 2026"}},
         {},
         {},
         L"",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=Brelmont Cost 2026", L"hasShared=0"}},
        {"Res set and Picture with an empty piece",
         true,
         {{L"Res", L"CostSkin.zip"}, {L"Picture", L"a;;b"}},
         {},
         {},
         L"",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=CostSkin.zip", L"picture=a", L"picture=", L"picture=b", L"displayName=", L"hasShared=0"}},
        {"a dotted executable name keeps all but its extension",
         false,
         {},
         {},
         {},
         L"",
         {},
         Programs::X86,
         L".v2",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"displayName=", L"hasShared=0"}},
        {"record entries: 64-bit path, flags 5, programs",
         true,
         {},
         {},
         {L"[Tools>x5]", L"Tools=Main>Tools" + kDel + L"x64", L"MainApp=C:\\P\\a.exe;C:\\P\\b.exe",
          L"C:\\P\\a.exe=FileCopy"},
         L"",
         {},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=0", L"node=Main>||100||",
          L"node=Main>Tools>|Tools>x5|001|{dir}{key}.isu|C:\\P\\a.exe;C:\\P\\b.exe"}},
        {"SharedComponent [A][B][C] with A and C in the shared record",
         true,
         {{L"SharedComponent", L"[A>x0][B>x0][C>x2]"}},
         {},
         {L"[Own>x0]", L"Own=Own"},
         L"",
         {L"[C>x2]", L"C=Lib>C", L"[Unlisted>x0]", L"Unlisted=Unlisted", L"[A>x0]", L"A=Lib>A"},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=1", L"node=Lib>||100||",
          L"node=Lib>A>|A>x0|100|{shared}|", L"node=Lib>C>|C>x2|110|{shared}|",
          L"node=Own>|Own>x0|100|{dir}{key}.isu|"}},
        {"a line break between bracketed names",
         true,
         {{L"SharedComponent", L"[A>x0]\r\n[B>x0]"}},
         {},
         {},
         L"",
         {L"[B>x0]", L"B=B", L"[A>x0]", L"A=A"},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=1",
          L"node=A>|A>x0|100|{shared}|", L"node=B>|B>x0|100|{shared}|"}},
        {"shared names missing from the shared record give no shared components",
         true,
         {{L"SharedComponent", L"[a>x0][B]"}},
         {},
         {},
         L"",
         {L"[A>x0]", L"A=A", L"[B>x0]", L"B=B"},
         Programs::X86,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=0"}},
        {"programs folder from ProgramFilesDir when the x86 value is missing",
         true,
         {{L"SharedComponent", L"[A>x0]"}},
         {},
         {},
         L"",
         {L"[A>x0]", L"A=A"},
         Programs::FallbackAbsent,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=1",
          L"node=A>|A>x0|100|{shared}|"}},
        {"programs folder from ProgramFilesDir when the x86 value is empty",
         true,
         {{L"SharedComponent", L"[A>x0]"}},
         {},
         {},
         L"",
         {L"[A>x0]", L"A=A"},
         Programs::FallbackEmpty,
         L"",
         {L"productKey={key}", L"international=0", L"recordPath={dir}{key}.isu", L"sharedRecordPath={shared}",
          L"resourceArchive=OvInstallRes.zip", L"picture=", L"displayName=", L"hasShared=1",
          L"node=A>|A>x0|100|{shared}|"}},
    };
}

class DiscoveryTest : public ::testing::TestWithParam<DiscoveryCase> {};

// Everything the model reads has to be in place before the probe starts, as it looks once and from
// its own process. Locals are destroyed in reverse order, so the Uninstall key and the two
// programs-folder values are released before the scratch folder they refer to.
TEST_P(DiscoveryTest, ModelFindsWhatTheProductLeft)
{
    const DiscoveryCase& c = GetParam();
    ScratchFolder folder;
    // The same string names the registry key, both record files and the probe, which is how the
    // model ties them together. Being unique, it cannot meet a product installed on the machine.
    const std::wstring key = UniqueName(L"OvDisc") + c.keySuffix;

    // The programs folder points into the scratch folder, so the shared record of a
    // case is never the machine's own.
    RegistryValueRestorer x86(kCurrentVersion, L"ProgramFilesDir (x86)");
    // Held in every case, since even the x86 case changes this value.
    RegistryValueRestorer plain(kCurrentVersion, L"ProgramFilesDir");
    std::wstring programs;
    // Sets the two registry values and leaves in programs the folder the model is expected to
    // choose.
    switch (c.programs) {
    case Programs::X86:
        programs = folder.Path() + L"pf86";
        x86.SetString(programs);
        // A decoy: if the model preferred ProgramFilesDir while the x86 value is set, its
        // sharedRecordPath would lie under "wrong" and the comparison would fail.
        plain.SetString(folder.Path() + L"wrong");
        break;
    case Programs::FallbackAbsent:
    case Programs::FallbackEmpty:
        programs = folder.Path() + L"pf";
        // The two fallback cases differ only here. An absent x86 value and an empty one must both
        // lead to ProgramFilesDir.
        if (c.programs == Programs::FallbackAbsent)
            x86.Remove();
        else
            x86.SetString(L"");
        plain.SetString(programs);
        break;
    }
    const std::wstring sharedFolder = programs + L"\\" + kInfoFolder;
    const std::wstring shared = sharedFolder + L"SharedComponents.isu";
    // CreateDirectoryW makes a single level, so the programs folder has to come before the
    // information folder inside it.
    CreateDirectoryW(programs.c_str(), nullptr);
    CreateDirectoryW(sharedFolder.c_str(), nullptr);
    // An empty list means no file rather than an empty file, so such rows also cover a missing
    // shared record.
    if (!c.sharedRecord.empty())
        WriteAnsiLines(shared, c.sharedRecord);

    // Held by pointer because the key is optional, and declared outside the block so that it
    // outlives the block and is still there while the probe runs.
    std::unique_ptr<ScratchKey> uninstallKey;
    if (c.uninstallKey) {
        uninstallKey = std::make_unique<ScratchKey>(kUninstallRoot + key);
        for (const auto& value : c.strings)
            uninstallKey->SetString(value.first, value.second);
        for (const auto& value : c.dwords)
            uninstallKey->SetDword(value.first, value.second);
    }
    // Both records are written when a row gives both. The IsInter rows depend on this: the isu
    // names Other and the xml names Core, so the node in the dump shows which one was read.
    if (!c.isuRecord.empty())
        WriteAnsiLines(folder.Path() + key + L".isu", c.isuRecord);
    if (!c.xmlRecord.empty())
        WriteUtf8File(folder.Path() + key + L".xml", c.xmlRecord);

    ProbeRun probe(key, folder.Path());
    // A fatal assertion, because after a failed run the comparison below would only bury the real
    // cause under missing lines.
    ASSERT_EQ(kProbeDone, probe.Run(L"dump"));

    std::vector<std::wstring> expected;
    // Taken by value, as the replacements edit the line in place and the table row is const.
    for (std::wstring line : c.expected) {
        // For example, "recordPath={dir}{key}.isu" becomes the scratch folder's path, the product
        // key and ".isu" joined without further separators, since the path already ends in one.
        boost::algorithm::replace_all(line, L"{dir}", folder.Path());
        boost::algorithm::replace_all(line, L"{key}", key);
        boost::algorithm::replace_all(line, L"{shared}", shared);
        expected.push_back(line);
    }
    // The whole lists are compared, so an extra line, a missing one or a changed order fails as
    // surely as a wrong value.
    const std::vector<std::wstring> actual = Lines(probe.Output());
    EXPECT_EQ(expected, actual) << "expected:\n" << Joined(expected) << "actual:\n" << Joined(actual);
}

// GoogleTest accepts only letters, digits and underscores in a test name, so other characters
// become underscores: "Res empty and Picture empty" runs as Res_empty_and_Picture_empty. Two rows
// must not end up with the same name after this.
INSTANTIATE_TEST_SUITE_P(Cases, DiscoveryTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DiscoveryCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Checks both sides of a skipped section: the dump must lack it yet still hold the section after
// it, and the log must name it.
TEST(DiscoveryLog, ASectionWithUnconvertibleFlagsIsSkippedWithAWarning)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvDisc");
    // The flags exceed what 32 bits can hold (at most 4294967295). The unique name keeps a warning
    // logged by an earlier run from satisfying the search below.
    const std::wstring bad = UniqueName(L"Bad") + L">x99999999999";
    // The bad section comes first, so finding Ok proves that reading went on past it. Its MainApp
    // gives the dump check a text that could come from nowhere else.
    WriteAnsiLines(folder.Path() + key + L".isu", {L"[" + bad + L"]", L"MainApp=C:\\bad.exe", L"[Ok>x0]", L"Ok=Ok"});
    ProbeRun probe(key, folder.Path());
    ASSERT_EQ(kProbeDone, probe.Run(L"dump"));
    const std::wstring dump = probe.Output();
    EXPECT_NE(std::wstring::npos, dump.find(L"node=Ok>|Ok>x0|100|")) << Narrow(dump);
    EXPECT_EQ(std::wstring::npos, dump.find(L"bad.exe")) << Narrow(dump);
    const std::wstring log = ReadCodePageFile(DayLogPath(), 936);
    // The line break is part of the searched text, so the warning must end right after the full
    // section name, flags included.
    EXPECT_NE(std::wstring::npos, log.find(L"<!> Component section skipped, flags out of range: " + bad + L"\r\n"));
}

} // namespace
