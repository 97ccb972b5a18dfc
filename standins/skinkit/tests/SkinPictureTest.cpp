// Pictures: every kind a skin uses decodes, and a picture whose header or data is
// damaged is refused before the system's decoder sees it (that decoder reads past
// the data a header promises, or gives up half-way, inside this process).
#include <gtest/gtest.h>

#include <string>

#include "AllocationWatch.h"
#include "Fixtures.h"
#include "SkinImage.h"
#include "SkinPictureHeader.h"

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

TEST(SkinPicture, EveryKindASkinUsesDecodes)
{
    struct Case {
        const char* fixture;
        SkinPictureHeader::Kind kind;
        int width;
        int height;
    } cases[] = {
        {"good-rgba.png", SkinPictureHeader::Kind::kPng, 48, 20},
        {"good-interlaced.png", SkinPictureHeader::Kind::kPng, 48, 20},
        {"good-palette.png", SkinPictureHeader::Kind::kPng, 48, 20},
        {"good-grey-2bit.png", SkinPictureHeader::Kind::kPng, 48, 20},
        {"good.jpg", SkinPictureHeader::Kind::kJpeg, 48, 20},
        {"good-progressive.jpg", SkinPictureHeader::Kind::kJpeg, 48, 20},
        {"good.gif", SkinPictureHeader::Kind::kGif, 48, 20},
        {"good-animated.gif", SkinPictureHeader::Kind::kGif, 48, 20},
        {"good-24.bmp", SkinPictureHeader::Kind::kBmp, 48, 20},
        {"good-32.bmp", SkinPictureHeader::Kind::kBmp, 48, 20},
        {"good-8.bmp", SkinPictureHeader::Kind::kBmp, 48, 20},
        {"good-8-runs.bmp", SkinPictureHeader::Kind::kBmp, 48, 20},
        {"good-top-down.bmp", SkinPictureHeader::Kind::kBmp, 4, 3},
    };
    for (const Case& c : cases) {
        const std::string bytes = fixtures::Bytes(c.fixture);
        ASSERT_FALSE(bytes.empty()) << c.fixture;
        SkinPictureHeader header;
        std::wstring reason;
        EXPECT_TRUE(header.Check(bytes, reason)) << c.fixture << ": " << Narrow(reason);
        EXPECT_EQ(c.kind, header.GetKind()) << c.fixture;
        std::shared_ptr<SkinImage> image = SkinImage::Decode(bytes, reason);
        ASSERT_TRUE(image) << c.fixture << ": " << Narrow(reason);
        EXPECT_EQ(c.width, image->Width()) << c.fixture;
        EXPECT_EQ(c.height, image->Height()) << c.fixture;
    }
}

TEST(SkinPicture, DamagedPicturesAreRefusedBeforeTheyAreDecoded)
{
    struct Case {
        const char* fixture;
        const wchar_t* says;
    } cases[] = {
        // Headers claiming more pixels than the file holds.
        {"bmp-100000x16.bmp", L"larger"},
        {"bmp-8192x100000.bmp", L"larger"},
        {"bmp-1bit-2147483647x-8192.bmp", L"larger"},
        {"bmp-1bit-2147483647x16.bmp", L"larger"},
        {"bmp-pixels-beyond-the-end.bmp", L"outside the file"},
        {"bmp-runs-past-the-row.bmp", L"coded rows"},
        {"bmp-runs-without-end.bmp", L"coded rows"},
        // 8 KB of PNG that would cost 256 MiB and more decoded.
        {"png-8192x8192.png", L"larger"},
        // Good image data, then a chunk running 800 MB past the end.
        {"png-chunk-runs-past-the-end.png", L"damaged"},
        {"png-image-data-cut-short.png", L"image data"},
        {"png-unknown-filter.png", L"image data"},
        {"png-rows-missing.png", L"image data"},
        {"png-rows-too-many.png", L"image data"},
        {"png-wrong-checksum.png", L"checksum"},
        {"png-no-end.png", L"cut short"},
        {"png-palette-missing.png", L"image data"},
    };
    for (const Case& c : cases) {
        const std::string bytes = fixtures::Bytes(c.fixture);
        ASSERT_FALSE(bytes.empty()) << c.fixture;
        std::wstring reason;
        EXPECT_FALSE(SkinImage::Decode(bytes, reason)) << c.fixture;
        EXPECT_NE(std::wstring::npos, reason.find(c.says)) << c.fixture << ": " << Narrow(reason);
    }
}

// Damage made in the good pictures themselves: cut anywhere, each is refused, and
// none reaches the decoder.
TEST(SkinPicture, AGoodPictureCutShortAnywhereIsRefused)
{
    for (const char* fixture : {"good-rgba.png", "good-interlaced.png", "good.jpg", "good-progressive.jpg", "good.gif",
                                "good-animated.gif", "good-24.bmp", "good-8-runs.bmp"}) {
        const std::string bytes = fixtures::Bytes(fixture);
        ASSERT_FALSE(bytes.empty()) << fixture;
        for (size_t length = 0; length < bytes.size(); length += 1 + length / 16) {
            SkinPictureHeader header;
            std::wstring reason;
            // A GIF's trailer and a JPEG's end marker are its last bytes, a BMP's
            // rows reach its end: nothing shorter is the whole picture.
            EXPECT_FALSE(header.Check(bytes.substr(0, length), reason)) << fixture << " cut to " << length;
        }
    }
}

TEST(SkinPicture, OtherKindsAndOtherCodingsAreRefused)
{
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"an icon", std::string("\0\0\1\0\1\0\x10\x10", 8) + std::string(100, '\0')},
        {"a TIFF", "II*\0" + std::string(100, '\0')},
        {"text", "not a picture"},
    };
    for (const Case& c : cases) {
        std::wstring reason;
        EXPECT_FALSE(SkinImage::Decode(c.bytes, reason)) << c.label;
        EXPECT_FALSE(reason.empty()) << c.label;
    }
}

} // namespace
