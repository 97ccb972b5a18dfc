// The face a skin's font list stands for, chosen from the installed families the
// system gives once, however long the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinInstalledFonts.h"

namespace {

const SkinInstalledFonts kInstalled({L"Tahoma", L"WenQuanYi Micro Hei", L"DejaVu Sans"});

TEST(FontFaces, TheFirstInstalledFaceOfTheListIsChosen)
{
    struct Case {
        const wchar_t* list;
        const wchar_t* face;
    };
    const Case cases[] = {
        // normal
        {L"Microsoft YaHei;WenQuanYi Micro Hei;SimSun", L"WenQuanYi Micro Hei"},
        {L"Segoe UI;Tahoma;DejaVu Sans", L"Tahoma"},
        {L"DejaVu Sans", L"DejaVu Sans"},
        // separators, spaces and letter case
        {L"Segoe UI, tahoma", L"tahoma"},
        {L"  Segoe UI ;  DejaVu Sans  ", L"DejaVu Sans"},
        {L"Segoe UI;;Tahoma", L"Tahoma"},
        // nothing installed: the first named, for GDI to substitute
        {L"Segoe UI;Arial", L"Segoe UI"},
        {L";Arial", L"Arial"},
        {L"", L""},
        // a name longer than a LOGFONT holds is never the face
        {L"An extraordinarily long family name of forty letters;Arial", L"Arial"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kInstalled.Choose(c.list), c.face) << testing::PrintToString(std::wstring(c.list));
}

TEST(FontFaces, AHundredThousandAbsentFacesBeforeAnInstalledOne)
{
    std::wstring list;
    for (int i = 0; i < 100000; ++i)
        list += L"Absent Face " + std::to_wstring(i) + L";";
    EXPECT_EQ(kInstalled.Choose(list + L"Tahoma"), L"Tahoma");
    EXPECT_EQ(kInstalled.Choose(list), L"Absent Face 0");
}

TEST(FontFaces, TheSystemListHoldsWhatGdiEnumerates)
{
    // The fonts the project's set-up installs for the skins' texts (scripts/setup).
    EXPECT_TRUE(SkinInstalledFonts::System().Has(L"DejaVu Sans"));
    EXPECT_TRUE(SkinInstalledFonts::System().Has(L"wenquanyi micro hei"));
    EXPECT_FALSE(SkinInstalledFonts::System().Has(L"No Such Face Anywhere"));
}

} // namespace
