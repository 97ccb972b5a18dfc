// The record factory: which paths give which record, what is cached, and the
// warning for paths it does not know.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "OvUninstallIniLog.h"
#include "OvUninstallLogFactory.h"
#include "OvUninstallXmlLog.h"
#include "RecordTestKit.h"
#include "ScratchFiles.h"

using recordtest::LogTail;
using recordtest::Narrow;

namespace {

const char kUnknown[] = "<!> logFile's suffix is not unkown.";

enum Kind { kNone, kIni, kXml };

// The class and IsXmlFormat must agree. A record whose two answers contradict each other comes out
// as kNone, which fails the cases that expect a form.
Kind KindOf(OvUninstallLog* log)
{
    if (!log)
        return kNone;
    if (dynamic_cast<OvUninstallIniLog*>(log))
        return log->IsXmlFormat() ? kNone : kIni;
    if (dynamic_cast<OvUninstallXmlLog*>(log))
        return log->IsXmlFormat() ? kXml : kNone;
    return kNone;
}

} // namespace

// What counts is the text after the last dot of the file name itself: "v1.xml\Product" has no
// suffix although its folder has one, and "Product.isu.bak" ends in "bak". No file is written
// here, so the form follows from the path alone.
TEST(RecordFactory, SuffixChoosesTheFormInAnyLetterCase)
{
    const std::wstring folder = recordtest::ScratchFolder(L"factory-kind");
    const struct {
        const wchar_t* name;
        Kind kind;
    } cases[] = {
        {L"Product.isu", kIni},      {L"Product.ISU", kIni},       {L"Product.Isu", kIni},  {L"settings.ini", kIni},
        {L"settings.INI", kIni},     {L"settings.iNi", kIni},      {L"Product.xml", kXml},  {L"Product.XML", kXml},
        {L"Product.xMl", kXml},      {L"Product", kNone},          {L"Product.txt", kNone}, {L"Product.", kNone},
        {L"Product.isu.bak", kNone}, {L"Product.isux", kNone},     {L"Productisu", kNone},  {L"v1.2\\Product", kNone},
        {L"v1.xml\\Product", kNone}, {L"v1.2\\Product.xml", kXml},
    };
    OvUninstallLogFactory factory;
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        LogTail log;
        const std::wstring path = folder + c.name;
        EXPECT_EQ(KindOf(factory.GetLog(path)), c.kind);
        // Together the two counts demand exactly one line, the warning, for an unknown path and
        // silence for a known one.
        EXPECT_EQ(log.Count(kUnknown), c.kind == kNone ? 1 : 0);
        EXPECT_EQ(log.Lines().size(), c.kind == kNone ? 1u : 0u);
        // A new tail, so that the warning of the first call is not counted again.
        LogTail again;
        EXPECT_EQ(KindOf(factory.GetLog(path)), c.kind);
        EXPECT_TRUE(again.Lines().empty()) << "the outcome is kept: one warning per path";
    }
    testfiles::RemoveTree(folder);
}

// The cache goes by the path as spelled, not by the file it leads to. Two spellings therefore give
// two records that read the same bytes but do not see each other's changes.
TEST(RecordFactory, SamePathGivesTheSameRecordAndOtherSpellingsOthers)
{
    const std::wstring folder = recordtest::ScratchFolder(L"factory-same");
    const std::wstring lower = folder + L"product.isu";
    ASSERT_TRUE(testfiles::WriteBytes(lower, "[A]\r\na=1\r\n"));
    const std::wstring upper = folder + L"PRODUCT.ISU"; // the same file on Windows
    OvUninstallLogFactory factory;
    OvUninstallLog* first = factory.GetLog(lower);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory.GetLog(lower), first);
    OvUninstallLog* other = factory.GetLog(upper);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->GetSectionNames(), first->GetSectionNames()) << "both read the one file";
    // Nothing is saved after this, so the file still holds A and only the first record has lost
    // it.
    first->RemoveSection(L"A");
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_FALSE(other->IsEmpty()) << "independent in memory";
    EXPECT_TRUE(factory.GetLog(lower)->IsEmpty()) << "changes stay with the cached record";
    testfiles::RemoveTree(folder);
}

// Asking for a record does not touch the disk: the file must still be missing after GetLog and
// appear with Save.
TEST(RecordFactory, NewRecordFileComesIntoBeingOnSave)
{
    const std::wstring folder = recordtest::ScratchFolder(L"factory-new");
    const std::wstring path = folder + L"new.isu";
    OvUninstallLogFactory factory;
    OvUninstallLog* log = factory.GetLog(path);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->IsEmpty());
    EXPECT_FALSE(testfiles::Exists(path));
    // Names the section that the following SetValue writes into, so it has to come first.
    log->OpenSection(L"Tools>A1");
    log->SetValue(L"C:\\Tools\\run.exe", L"FileCopy");
    log->Save();
    EXPECT_EQ(testfiles::ReadBytes(path), "[Tools>A1]\r\nC:\\Tools\\run.exe=FileCopy\r\n");
    testfiles::RemoveTree(folder);
}

TEST(RecordFactory, InstanceIsOneProcessWideFactory)
{
    OvUninstallLogFactory& factory = OvUninstallLogFactory::Instance();
    EXPECT_EQ(&OvUninstallLogFactory::Instance(), &factory);
    // The shared factory outlives this test and keeps the record, so the path is one no other test
    // here uses; nothing is saved to it.
    const std::wstring path = L"C:\\no-such-folder\\record.xml";
    OvUninstallLog* log = factory.GetLog(path);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(OvUninstallLogFactory::Instance().GetLog(path), log);
}
