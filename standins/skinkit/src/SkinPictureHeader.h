#pragma once
#include <cstddef>
#include <string>

// What a picture's bytes claim, checked before any decoder sees them: the system's
// decoders trust a header (a bitmap claiming more pixels than its file holds is read
// past its end) and give up half-way through damaged data, both inside the process.
// So only the kinds of picture a skin uses pass, at sizes a window needs, with data
// that is all there and reads to the end:
//   PNG   every chunk inside the file with its checksum, the image data inflating
//         to exactly the rows the header gives, each with a known filter;
//   BMP   uncompressed, bit fields or run-length coded, the colour table and every
//         row inside the file (each run within the picture, up to the end mark);
//   JPEG  baseline, extended or progressive Huffman, 8 bits, tables before the
//         scans that use them, segments inside the file up to the end marker;
//   GIF   the screen and every image within the bounds, colour tables and data
//         blocks inside the file up to the trailer, every image's codes valid and
//         enough of them for its pixels.
class SkinPictureHeader {
public:
    // A side of a window on a large screen at a high DPI, and a 4K screen's pixels
    // (a GIF's images together).
    static const int kMaxSide = 4096;
    static const long long kMaxPixels = 8LL << 20;

    enum class Kind { kNone, kPng, kBmp, kJpeg, kGif };

    // Reads and checks the picture; false with reason set when it is refused.
    bool Check(const std::string& bytes, std::wstring& reason);

    Kind GetKind() const { return kind_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool CheckPng(const std::string& b, std::wstring& reason);
    bool CheckBmp(const std::string& b, std::wstring& reason);
    bool CheckBmpRuns(const std::string& b, size_t at, unsigned bits, std::wstring& reason);
    bool CheckJpeg(const std::string& b, std::wstring& reason);
    bool CheckGif(const std::string& b, std::wstring& reason);
    // Width and height within kMaxSide and kMaxPixels.
    bool TakeSize(long long width, long long height, std::wstring& reason);

    Kind kind_ = Kind::kNone;
    int width_ = 0;
    int height_ = 0;
};
