// Filling message templates: the placeholder count decides, and a template the
// formatter cannot fill gives the fallback instead of ending the program.
#include "OvMessageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CountCase {
    const wchar_t* text;
    size_t count;
};

const CountCase kCounts[] = {
    {L"", 0},          {L"no placeholder", 0}, {L"%s", 1},  {L"remove %s?", 1},
    {L"%s and %s", 2}, {L"%s%s%s", 3},         {L"%%s", 1}, // the scan finds "%s" at the second character
    {L"%ss", 1},       {L"100%", 0},           {L"%S", 0},  // case matters
};

TEST(MessageText, CountsPlaceholdersLeftToRight)
{
    for (const CountCase& c : kCounts)
        EXPECT_EQ(c.count, OvMessageText::CountPlaceholders(c.text))
            << "template: " << std::string(c.text, c.text + wcslen(c.text));
}

struct FillCase {
    const wchar_t* label;
    const wchar_t* text;
    std::vector<std::wstring> parameters;
    bool filled;
    const wchar_t* result;
};

TEST(MessageText, FillsWhenTheCountMatches)
{
    const FillCase cases[] = {
        // normal
        {L"no parameters", L"Quit the uninstaller?", {}, true, L"Quit the uninstaller?"},
        {L"one", L"Remove %s?", {L"Cost 2026"}, true, L"Remove Cost 2026?"},
        {L"two in order", L"%s then %s", {L"a", L"b"}, true, L"a then b"},
        {L"doubled percent", L"%s: 100%% done", {L"x"}, true, L"x: 100% done"},
        {L"percent in a parameter", L"file %s", {L"C:\\50%\\a.dll"}, true, L"file C:\\50%\\a.dll"},
        {L"Chinese", L"程序 %s 正在运行", {L"a.exe"}, true, L"程序 a.exe 正在运行"},
        // count differs
        {L"one placeholder, two parameters", L"Remove %s?", {L"a", L"b"}, false, nullptr},
        {L"one placeholder, none", L"Remove %s?", {}, false, nullptr},
        {L"none, one", L"Quit?", {L"a"}, false, nullptr},
        {L"missing template", L"", {L"a"}, false, nullptr},
        // counted alike but not a format boost fills: fallback, no exception
        {L"doubled percent before s", L"%%s", {L"a"}, false, nullptr},
        {L"stray percent at the end", L"%s 100%", {L"a"}, false, nullptr},
        {L"another directive", L"%s of %d", {L"a"}, false, nullptr},
    };
    for (const FillCase& c : cases) {
        std::wstring text = L"untouched";
        const bool filled = OvMessageText::Fill(c.text, c.parameters, text);
        const std::string label(c.label, c.label + wcslen(c.label));
        EXPECT_EQ(c.filled, filled) << label;
        EXPECT_EQ(c.filled ? std::wstring(c.result) : std::wstring(L"untouched"), text) << label;
    }
}

} // namespace
