/*
 * Checks the text helpers for parsing and formatting numbers, comparing without case, converting
 * UTF-8, making GUID text and giving the UTC date, then the details an OvInstallException carries.
 * The tests that loop over a table add the input to the failure message, since the line number
 * alone would not tell which case failed. The GUID test starts and stops COM itself, and the date
 * test depends on the time zone the process was started with.
 */
#include "OvInstallException.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cwctype>
#include <ctime>
#include <stdexcept>
#include <string>

#include <boost/exception/get_error_info.hpp>

namespace {

// Digits pass for either case, so a group made of digits alone satisfies both; a letter of the
// wrong case fails.
bool IsHex(wchar_t c, bool upper)
{
    if (c >= L'0' && c <= L'9')
        return true;
    return upper ? (c >= L'A' && c <= L'F') : (c >= L'a' && c <= L'f');
}

} // namespace

TEST(TextToInt, ParsesLikeWcstol)
{
    // Leading blanks and tabs are skipped and parsing stops at the first character that is no
    // digit, so " 12abc" gives 12. "007" must stay decimal. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit in an int literal.
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"0", 0},
        {L"42", 42},
        {L" 12abc", 12},
        {L"-7", -7},
        {L"+9", 9},
        {L"\t 3", 3},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"007", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << "text: [" << ToUtf8(c.text) << "]";
    }
}

TEST(TextToInt, RaisesTheStandardErrorsWithTheirTexts)
{
    // None of these holds a digit where a number could start; a lone sign counts as no number. An
    // exception of another type would pass the catch and fail the test.
    for (const wchar_t* text : {L"abc", L"", L"   ", L"-", L"+", L"x12"}) {
        try {
            TextToInt(text);
            ADD_FAILURE() << "no error for [" << ToUtf8(text) << "]";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid stoi argument");
        }
    }
    // The last two lie one beyond the int limits on either side.
    for (const wchar_t* text : {L"99999999999", L"2147483648", L"-2147483649"}) {
        try {
            TextToInt(text);
            ADD_FAILURE() << "no error for [" << ToUtf8(text) << "]";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "stoi argument out of range");
        }
    }
}

TEST(NumberText, FormatsDecimal)
{
    EXPECT_EQ(UnsignedText(0), L"0");
    // The highest 32-bit unsigned value would come out as -1 if it were formatted as signed.
    EXPECT_EQ(UnsignedText(4294967295UL), L"4294967295");
    EXPECT_EQ(IntText(-2147483647 - 1), L"-2147483648");
    EXPECT_EQ(IntText(21), L"21");
}

TEST(EqualsIgnoringCase, ComparesLengthAndLetters)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool equal;
    } cases[] = {
        {L"ISU", L"isu", true},         {L"isu", L"isu ", false}, {L"", L"", true},
        {L"/Silent", L"/sILENT", true}, {L"abc", L"abd", false},  {L"a", L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << ToUtf8(c.a) << " vs " << ToUtf8(c.b);
    }
}

TEST(Utf8, RoundTripsTextOutsideAscii)
{
    const std::wstring text = L"C:\\\u5e7f\u8054\u8fbe\\caf\u00e9";
    const std::string bytes = ToUtf8(text);
    // U+5E7F takes three bytes (e5 b9 bf) and U+00E9 takes two (c3 a9), so both multi-byte lengths
    // are covered.
    EXPECT_EQ(bytes, "C:\\\xe5\xb9\xbf\xe8\x81\x94\xe8\xbe\xbe\\caf\xc3\xa9");
    EXPECT_EQ(FromUtf8(bytes), text);
    EXPECT_EQ(ToUtf8(L""), "");
    EXPECT_EQ(FromUtf8(""), L"");
}

TEST(NewGuidText, HasTheBracedShapeWithALowerCaseThirdGroup)
{
    // CoInitialize may return S_FALSE when COM is already up on this thread; that is a success too
    // and still needs its CoUninitialize.
    ASSERT_EQ(CoInitialize(nullptr) >= 0, true);
    const std::wstring a = NewGuidText();
    const std::wstring b = NewGuidText();
    CoUninitialize();
    // 32 hex digits, 4 dashes and 2 braces make 38. The test must stop here on another length,
    // because the loops below index up to position 36.
    ASSERT_EQ(a.size(), 38u) << ToUtf8(a);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.front(), L'{');
    EXPECT_EQ(a.back(), L'}');
    // Positions of the groups inside the braces and whether each is upper case.
    struct Group {
        size_t begin, length;
        bool upper;
    } groups[] = {{1, 8, true}, {10, 4, true}, {15, 4, false}, {20, 4, true}, {25, 12, true}};
    for (const Group& g : groups) {
        for (size_t i = g.begin; i < g.begin + g.length; ++i)
            EXPECT_TRUE(IsHex(a[i], g.upper)) << ToUtf8(a) << " at " << i;
    }
    for (size_t dash : {9u, 14u, 19u, 24u})
        EXPECT_EQ(a[dash], L'-');
}

TEST(DateText, UsesUtcDate)
{
    // The test runs with the local time zone set by the caller; the date must follow
    // UTC whatever the zone is. Only a zone Wine honours makes the check mean anything.
    const long long offset = testfiles::LocalOffsetMinutes();
    // 12 * 60 - 1 is 719 minutes. That far from UTC the local date differs from the UTC date for
    // about half of the day or more, so a helper using local time can be noticed.
    ASSERT_TRUE(offset >= 12 * 60 - 1 || offset <= -12 * 60 + 1)
        << "local time is " << offset << " minutes from UTC: the test's TZ did not reach Wine";
    SYSTEMTIME before, after;
    GetSystemTime(&before);
    const std::wstring date = DateText();
    const std::wstring stamp = TimeStampText();
    GetSystemTime(&after);
    wchar_t expect[16];
    swprintf(expect, 16, L"%04d-%02d-%02d", after.wYear, after.wMonth, after.wDay);
    // The two clock readings enclose both calls. When the UTC day is the same in both, the
    // expected date is certain; across midnight either date could be right, so nothing is
    // compared.
    if (before.wDay == after.wDay) {
        EXPECT_EQ(date, expect);
        // Ten characters of date, a space and six digits make 17; the hour is at positions 11 and
        // 12.
        ASSERT_EQ(stamp.size(), 17u) << ToUtf8(stamp);
        EXPECT_EQ(stamp.substr(0, 10), expect);
        EXPECT_EQ(stamp[10], L' ');
        for (size_t i = 11; i < 17; ++i)
            EXPECT_TRUE(iswdigit(stamp[i]));
        const int hour = std::stoi(stamp.substr(11, 2));
        EXPECT_TRUE(hour == before.wHour || hour == after.wHour) << ToUtf8(stamp);
    }
}

TEST(OvInstallException, CarriesMessageAndNumber)
{
    try {
        throw OvInstallException() << tag_err_msg(L"") << tag_err_no(21);
    } catch (const std::exception& e) {
        // The object is caught as std::exception, so the cast has to cross over to its
        // boost::exception base to reach the attached values.
        const boost::exception* info = dynamic_cast<const boost::exception*>(&e);
        ASSERT_NE(info, nullptr);
        const int* no = boost::get_error_info<tag_err_no>(*info);
        const std::wstring* msg = boost::get_error_info<tag_err_msg>(*info);
        ASSERT_NE(no, nullptr);
        // A null pointer means that nothing was attached; an attached empty text still gives a
        // valid pointer.
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(*no, 21);
        EXPECT_EQ(*msg, L"");
    }
}
