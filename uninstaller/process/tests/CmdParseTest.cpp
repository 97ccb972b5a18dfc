#include <gtest/gtest.h>

#include <string>

#include "OvUninstallCmdParse.h"
#include "TextHelpers.h"

TEST(OvUninstallCmdParse, RecognisesTheSilentSwitches)
{
    struct Case {
        const wchar_t* commandLine;
        bool silent;
    } cases[] = {
        {L"", false},
        {L"-silent", true},
        {L"/silent", true},
        {L"/quiet", true},
        {L"/SILENT", true},
        {L"-Silent", true},
        {L"/QUIET", true},
        {L"\"/silent\"", true}, // quotes are removed by the splitting
        {L"x \"/Quiet\"", true},
        {L"other /silent", true},
        {L"/silent=1", false},
        {L"--silent", false},
        {L"silent", false},
        {L"-quiet", false},
        {L"/ silent", false},
        {L"\"/silent \"", false},
        {L"   ", false},
    };
    for (const Case& c : cases) {
        OvUninstallCmdParse parser;
        EXPECT_FALSE(parser.IsSilent());
        parser.Parse(c.commandLine);
        EXPECT_EQ(parser.IsSilent(), c.silent) << "[" << ToUtf8(c.commandLine) << "]";
    }
}

TEST(OvUninstallCmdParse, TheFlagIsNeverReset)
{
    OvUninstallCmdParse parser;
    parser.Parse(L"/silent");
    parser.Parse(L"");
    parser.Parse(L"other");
    EXPECT_TRUE(parser.IsSilent());
}

TEST(OvUninstallCmdParse, OneInstancePerProcess)
{
    std::shared_ptr<IUninstallCmdParse> a = OvUninstallCmdParse::Instance();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, OvUninstallCmdParse::Instance());
    EXPECT_FALSE(a->IsSilent());
    a->Parse(L"/Quiet");
    EXPECT_TRUE(OvUninstallCmdParse::Instance()->IsSilent());
}
