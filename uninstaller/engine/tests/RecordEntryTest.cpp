// How the engine reads one entry string: data, kind, fields and file flags.
#include "RecordEntry.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordEntry, SplitsAtTheFirstEqualsSignAndComparesKindsIgnoringCase)
{
    struct Case {
        std::wstring text;
        bool hasKind;
        std::wstring data;
        std::wstring kind;
        const wchar_t* upperKind; // a kind it is, or none
        bool fileCopy;
    } cases[] = {
        {L"C:\\a.dll=FileCopy3", true, L"C:\\a.dll", L"FileCopy3", nullptr, true},
        {L"K=V=W", true, L"K", L"V=W", L"V=W", false},
        {L"no equals sign", false, L"", L"", nullptr, false},
        {L"x=execute", true, L"x", L"execute", L"EXECUTE", false},
        {L"x=Reg", true, L"x", L"Reg", L"REG", false},
        {L"x=REGX", true, L"x", L"REGX", nullptr, false},
        {L"C:\\P=createfolder", true, L"C:\\P", L"createfolder", L"CREATEFOLDER", false},
        {L"C:\\b.dll=MyfilecopyStuff", true, L"C:\\b.dll", L"MyfilecopyStuff", nullptr, true},
        {L"=", true, L"", L"", L"", false},
        {L"", false, L"", L"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        const RecordEntry entry(c.text);
        EXPECT_EQ(entry.HasKind(), c.hasKind);
        EXPECT_EQ(entry.Data(), c.data);
        EXPECT_EQ(entry.Kind(), c.kind);
        EXPECT_EQ(entry.IsFileCopy(), c.fileCopy);
        if (c.upperKind) {
            EXPECT_TRUE(entry.Is(c.upperKind));
        }
        EXPECT_FALSE(entry.Is(L"LNK"));
    }
}

TEST(RecordEntry, FileFlagsFollowTheKindLikeWcstolOrTwo)
{
    struct Case {
        std::wstring kind;
        int flags;
    } cases[] = {
        {L"FileCopy", 2},     {L"FileCopy0", 0},           {L"FileCopy1", 1},  {L"FileCopy3", 3},  {L"FileCopy11", 11},
        {L"filecopy3", 3},    {L"FileCopyX", 2},           {L"FileCopy 8", 8}, {L"FileCopy+9", 9}, {L"FileCopy-1", -1},
        {L"FileCopy7abc", 7}, {L"FileCopy99999999999", 2}, {L"FileCopy", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.kind));
        EXPECT_EQ(RecordEntry(L"C:\\f=" + c.kind).FileFlags(), c.flags);
    }
}

TEST(RecordEntry, FieldsKeepEmptyOnes)
{
    struct Case {
        std::wstring data;
        wchar_t separator;
        std::vector<std::wstring> fields;
    } cases[] = {
        {L"a\x01"
         L"b\x01\x01"
         L"d",
         L'\x01',
         {L"a", L"b", L"", L"d"}},
        {L"a\x7f", L'\x7f', {L"a", L""}},
        {L"", L';', {L""}},
        {L"A;;B", L';', {L"A", L"", L"B"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordEntry(c.data + L"=Kind").Fields(c.separator), c.fields) << Narrow(c.data);
        EXPECT_EQ(SplitFields(c.data, c.separator), c.fields);
    }
}

} // namespace
