// The progress window's percentage from the counter's numbers.
#include <gtest/gtest.h>

#include "CPaintManagerUI.h"
#include "OvUninstallProcess.h"

namespace {

TEST(ProgressPercent, RoundedDownAndNeverAboveAHundred)
{
    struct Case {
        int done, total;
        unsigned percent;
    } cases[] = {
        {0, 250, 0},
        {1, 250, 0},
        {3, 250, 1},
        {249, 250, 99},
        {250, 250, 100},
        {2, 3, 66},
        {1, 99, 1},
        {99, 99, 100},
        // More counted than announced: the counter lowers done, the window caps too.
        {300, 250, 100},
        // Nothing to count: no division by zero, nothing done yet.
        {0, 0, 0},
        {5, 0, 0},
        {-1, 10, 0},
        {10, -5, 0},
        // Large counts must not overflow in the multiplication.
        {40000000, 40000000, 100},
        {20000000, 40000000, 50},
        {2000000000, 2000000000, 100},
        {1000000000, 2000000000, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OvUninstallProcess::Percent(c.done, c.total), c.percent) << c.done << " of " << c.total;
}

TEST(ProgressPercent, TheTextPlacesThePercentSignOrGetsItAfterTheNumber)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"%s%% complete", L"85% complete"},
        {L"已完成 %s", L"已完成 85%"},
        // As older resource archives have it.
        {L"Completed %s", L"Completed 85%"},
        {L"%s", L"85%"},
    };
    for (const Case& c : cases) {
        CPaintManagerUI::AddMultiLanguageString(50, c.text);
        EXPECT_EQ(OvUninstallProcess::PercentText(85), c.shown) << testing::PrintToString(std::wstring(c.text));
    }
    CPaintManagerUI::RemoveAllMultiLanguageString();
}

} // namespace
