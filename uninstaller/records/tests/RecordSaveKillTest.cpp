// A record save killed at any of its changes to the file system: whoever reads the
// record afterwards (the run started again) finds the old record or the new one,
// whole, and the next save leaves nothing beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "KillSwitch.h"
#include "OvUninstallIniLog.h"
#include "OvUninstallXmlLog.h"
#include "RecordFileText.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

namespace {

using recordtest::LogTail;
using recordtest::Narrow;

typedef std::vector<std::wstring> Strings;

std::wstring ProbePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\') + 1) + L"record_save_probe.exe";
}

std::string IniRecord(int sections, int entries)
{
    std::string text;
    for (int s = 0; s < sections; ++s) {
        text += "[S" + std::to_string(s) + ">x0]\r\nS" + std::to_string(s) + "=P>S" + std::to_string(s) + "\r\n";
        for (int e = 0; e < entries; ++e)
            text += "C:\\Program Files\\P\\S" + std::to_string(s) + "\\file" + std::to_string(e) + ".dll=FileCopy\r\n";
    }
    return text;
}

std::string XmlRecord(int sections, int entries)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL>\r\n";
    for (int s = 0; s < sections; ++s) {
        const std::string name = "S" + std::to_string(s) + "&gt;x0";
        text += "<Entry Caption=\"" + name + "\" GUID=\"" + name + "\">\r\n";
        for (int e = 0; e < entries; ++e)
            text += "<FileCopy>C:\\P\\S" + std::to_string(s) + "\\file" + std::to_string(e) + ".dll</FileCopy>\r\n";
        text += "</Entry>\r\n";
    }
    return text + "</ALL>\r\n";
}

Strings Without(Strings names, const std::wstring& name)
{
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (*it == name) {
            names.erase(it);
            break;
        }
    }
    return names;
}

TEST(RecordSave, AKillAnywhereInASaveLeavesTheOldRecordOrTheNewOneWhole)
{
    const struct {
        const char* what;
        const wchar_t* name;
        std::string bytes;
        const wchar_t* removed;
    } cases[] = {
        // A section in the middle: the new text differs from the old one long before
        // its end, and is shorter.
        {"INI, a middle section", L"record.isu", IniRecord(3, 4), L"S1>x0"},
        {"INI, more than one write's worth", L"big.isu", IniRecord(40, 600), L"S3>x0"},
        {"XML, a middle section", L"record.xml", XmlRecord(3, 4), L"S1>x0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = recordtest::ScratchFolder(L"save-kill");
        const std::wstring path = folder + c.name;
        ASSERT_TRUE(testfiles::WriteBytes(path, c.bytes));
        const bool xml = std::wstring(c.name).find(L".xml") != std::wstring::npos;
        auto sections = [&]() {
            if (xml)
                return OvUninstallXmlLog(path).GetSectionNames();
            return OvUninstallIniLog(path).GetSectionNames();
        };
        const Strings before = sections();
        const Strings after = Without(before, c.removed);
        ASSERT_NE(before, after);

        int kills = 0;
        bool finished = false;
        for (unsigned killAt = 1; killAt < 1000 && !finished; ++killAt) {
            SCOPED_TRACE("killed before change " + std::to_string(killAt));
            ASSERT_TRUE(testfiles::WriteBytes(path, c.bytes));
            const int code = killswitch::RunProgram(ProbePath(), L"\"" + path + L"\" \"" + c.removed + L"\"", killAt);
            if (code == 3) {
                finished = true;
            } else {
                ASSERT_EQ(code, static_cast<int>(killswitch::kKilledExitCode));
                ++kills;
            }
            LogTail log;
            const Strings found = sections();
            EXPECT_EQ(log.Count("<!> read isu log Error"), 0);
            EXPECT_TRUE(found == before || found == after) << found.size() << " sections";
            if (finished) {
                EXPECT_EQ(found, after);
                EXPECT_FALSE(testfiles::Exists(SavingPath(path))) << "the save leaves nothing beside the record";
            }
        }
        EXPECT_TRUE(finished);
        // Creating the new text, writing it and putting it in place are three changes
        // at least: every one of them was a kill point.
        EXPECT_GE(kills, 3);
        testfiles::RemoveTree(folder);
    }
}

} // namespace
