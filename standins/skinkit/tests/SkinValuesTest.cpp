// The value forms of skin attributes, including the attribute lists the windows
// give tree nodes and the image descriptors.
#include "SkinValues.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(SkinValues, NumbersRectanglesSizesColoursFlags)
{
    // The 7 is a mark: a refused text must leave the number as it was. Among the refused,
    // 99999999999 is all digits but doesn't fit 32 bits.
    int number = 7;
    EXPECT_TRUE(SkinValues::ParseInt(L" -12 ", number));
    EXPECT_EQ(-12, number);
    for (const wchar_t* bad : {L"", L"-", L"1.5", L"12a", L"99999999999"}) {
        number = 7;
        EXPECT_FALSE(SkinValues::ParseInt(bad, number)) << Narrow(bad);
        EXPECT_EQ(7, number);
    }
    RECT rc = {9, 9, 9, 9};
    // Spaces after a comma are allowed, but there must be exactly four numbers, none of them
    // missing.
    EXPECT_TRUE(SkinValues::ParseRect(L"2,1, 5,0", rc));
    EXPECT_EQ(2, rc.left);
    EXPECT_EQ(5, rc.right);
    for (const wchar_t* bad : {L"1,2,3", L"1,2,3,4,5", L"1,,3,4", L"a,b,c,d"})
        EXPECT_FALSE(SkinValues::ParseRect(bad, rc)) << Narrow(bad);
    SIZE size;
    EXPECT_TRUE(SkinValues::ParseSize(L"420,210", size));
    EXPECT_EQ(210, size.cy);
    DWORD color = 0;
    EXPECT_TRUE(SkinValues::ParseColor(L"#FF2B6CB0", color));
    EXPECT_EQ(0xFF2B6CB0u, color);
    // Six digits carry no alpha and get FF, so this equals the eight-digit form above; lower-case
    // digits count the same.
    EXPECT_TRUE(SkinValues::ParseColor(L"#2b6cb0", color));
    EXPECT_EQ(0xFF2B6CB0u, color);
    EXPECT_TRUE(SkinValues::ParseColor(L"0x802B6CB0", color));
    EXPECT_EQ(0x802B6CB0u, color);
    for (const wchar_t* bad : {L"2B6CB0", L"#12345", L"#GG0000", L"#"})
        EXPECT_FALSE(SkinValues::ParseColor(bad, color));
    bool flag = false;
    EXPECT_TRUE(SkinValues::ParseBool(L"TRUE", flag));
    EXPECT_TRUE(flag);
    // The flag is still true from the line before, so false shows that "0" was really stored.
    EXPECT_TRUE(SkinValues::ParseBool(L"0", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(SkinValues::ParseBool(L"yes", flag));
}

TEST(SkinValues, AttributeListsAsTheTreeUsesThem)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    // The tree item's folder attribute, spaces inside the values kept.
    ASSERT_TRUE(SkinValues::ParseAttributeList(
        L"padding=\"2,1,2,0\" width=\"16\" height=\"16\" normalimage=\" file='treeview_b.png' source='0,0,16,16'\" "
        L"hotimage=\" file='treeview_b.png' source='16,0,32,16' \" ",
        pairs));
    ASSERT_EQ(5u, pairs.size());
    EXPECT_EQ(L"padding", pairs[0].first);
    EXPECT_EQ(L"2,1,2,0", pairs[0].second);
    // The fifth pair, hotimage, keeps its outer spaces and inner single quotes, because such a
    // value is itself an image descriptor and ParseImage takes it in this form.
    EXPECT_EQ(L" file='treeview_b.png' source='16,0,32,16' ", pairs[4].second);
    // A blank list is valid and has no pairs; the five of the last call must be gone.
    EXPECT_TRUE(SkinValues::ParseAttributeList(L"  ", pairs));
    EXPECT_TRUE(pairs.empty());
    for (const wchar_t* bad : {L"width=16", L"width=\"16", L"=\"16\"", L"width \"16\""}) {
        // A list that fails part-way must leave the caller's pairs alone, neither emptied nor
        // partly filled, so one known pair is put in first.
        pairs = {{L"kept", L"1"}};
        EXPECT_FALSE(SkinValues::ParseAttributeList(bad, pairs)) << Narrow(bad);
        EXPECT_EQ(1u, pairs.size());
    }
}

TEST(SkinValues, ImageDescriptors)
{
    SkinValues::ImageDescriptor d;
    ASSERT_TRUE(SkinValues::ParseImage(L"msg_info.png", d));
    EXPECT_EQ(L"msg_info.png", d.file);
    EXPECT_FALSE(d.hasSource);
    // The same descriptor is filled again, now with both rectangles, in the order left, top,
    // right, bottom: 16 is the source's left and 22 the dest's bottom.
    ASSERT_TRUE(
        SkinValues::ParseImage(L" file='treeview_a.png' source='16,0,32,16' dest='0,7,15,22' corner='1,1,1,1'", d));
    EXPECT_EQ(L"treeview_a.png", d.file);
    EXPECT_TRUE(d.hasSource);
    EXPECT_EQ(16, d.source.left);
    EXPECT_TRUE(d.hasDest);
    EXPECT_EQ(22, d.dest.bottom);
    // In turn: nothing at all, a value without quotes, a source of two numbers, a source without a
    // file, and a quote left open.
    for (const wchar_t* bad : {L"", L"file=x.png", L"file='x.png' source='1,2'", L"source='0,0,1,1'", L"file='x.png"})
        EXPECT_FALSE(SkinValues::ParseImage(bad, d)) << Narrow(bad);
}

} // namespace
