/*
 * Walks the structure of a PNG, BMP, JPEG or GIF picture and accepts it only when its parts fit
 * together and its size is within the limits. Check picks the format by the leading bytes and
 * hands over to one checker, which moves an offset through the data. The byte readers test no
 * bounds, so the checkers must do it first, mostly with Fits. PNG data is inflated and counted row
 * by row and GIF codes are followed by length, while JPEG coded data is only skipped over.
 * TakeSize stores the size midway, so Check clears it when a later step fails.
 */
#include "SkinPictureHeader.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Whether `length` bytes from `offset` lie inside `size` bytes, without wrapping.
bool Fits(size_t offset, unsigned long long length, size_t size)
{
    // The order matters: offset <= size is known before size - offset is taken, so the subtraction
    // cannot go below zero. Adding offset and length instead could wrap round and pass.
    return offset <= size && length <= size - offset;
}

unsigned ByteAt(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]);
}

unsigned Le16(const std::string& b, size_t at)
{
    return ByteAt(b, at) | (ByteAt(b, at + 1) << 8);
}

uint32_t Le32(const std::string& b, size_t at)
{
    return Le16(b, at) | (static_cast<uint32_t>(Le16(b, at + 2)) << 16);
}

unsigned Be16(const std::string& b, size_t at)
{
    return (ByteAt(b, at) << 8) | ByteAt(b, at + 1);
}

uint32_t Be32(const std::string& b, size_t at)
{
    return (static_cast<uint32_t>(Be16(b, at)) << 16) | Be16(b, at + 2);
}

bool StartsWith(const std::string& b, const char* prefix, size_t length)
{
    return b.size() >= length && b.compare(0, length, prefix, length) == 0;
}

// The rows of a PNG's image data as the decoder reads them: one filter byte, then
// the row's bytes, pass after pass when interlaced.
class PngRows {
public:
    // Works out for each pass how long a row is and how many rows there are. An interlaced picture
    // comes in seven passes, each a grid of pixels with its start and step in the tables. Adding
    // dx - 1 rounds up: a width of 5 gives pass 0 (5 - 0 + 7) / 8 = 1 column and pass 3 (5 - 2 +
    // 3) / 4 = 1.
    PngRows(uint32_t width, uint32_t height, unsigned bitsPerPixel, bool interlaced)
    {
        static const unsigned kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        static const unsigned kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
            const unsigned x0 = interlaced ? kStart[pass][0] : 0, y0 = interlaced ? kStart[pass][1] : 0;
            const unsigned dx = interlaced ? kStep[pass][0] : 1, dy = interlaced ? kStep[pass][1] : 1;
            const unsigned long long columns = width > x0 ? (width - x0 + dx - 1) / dx : 0;
            const unsigned long long rows = height > y0 ? (height - y0 + dy - 1) / dy : 0;
            // A small picture leaves some passes without pixels, and those have no bytes in the
            // stream, not even filter bytes. Keeping them would make Take wait for rows that do
            // not come.
            if (columns == 0 || rows == 0)
                continue;
            // One filter byte plus the pixels rounded up to whole bytes: 10 columns at 1 bit make
            // 1 + (10 + 7) / 8 = 3 bytes.
            passes_.push_back({1 + (columns * bitsPerPixel + 7) / 8, rows});
        }
    }

    // Takes inflated bytes; false for a row with an unknown filter or bytes past the
    // last row.
    bool Take(const unsigned char* data, size_t length)
    {
        // The data comes in pieces cut at arbitrary places, so pass_, row_ and inRow_ carry the
        // position from call to call. Each round takes the rest of the row or the rest of the
        // piece, whichever is shorter.
        for (size_t i = 0; i < length;) {
            if (pass_ >= passes_.size())
                return false;
            const Pass& pass = passes_[pass_];
            if (inRow_ == 0 && data[i] > 4)
                return false;
            const unsigned long long take = pass.rowBytes - inRow_ < length - i ? pass.rowBytes - inRow_ : length - i;
            inRow_ += take;
            i += static_cast<size_t>(take);
            if (inRow_ == pass.rowBytes) {
                inRow_ = 0;
                if (++row_ == pass.rows) {
                    row_ = 0;
                    ++pass_;
                }
            }
        }
        return true;
    }

    bool Complete() const { return pass_ == passes_.size(); }

private:
    struct Pass {
        unsigned long long rowBytes;
        unsigned long long rows;
    };
    std::vector<Pass> passes_;
    size_t pass_ = 0;
    unsigned long long row_ = 0;
    unsigned long long inRow_ = 0;
};

// The image data's zlib stream, inflated piece by piece as the IDAT chunks come.
class PngInflater {
public:
    PngInflater() { ready_ = inflateInit(&z_) == Z_OK; }
    ~PngInflater()
    {
        if (ready_)
            inflateEnd(&z_);
    }
    // z_ owns memory inside zlib; with a copy, both destructors would release it.
    PngInflater(const PngInflater&) = delete;
    PngInflater& operator=(const PngInflater&) = delete;

    // False for damaged data, data after the stream's end, or rows that do not fit.
    bool Take(const std::string& b, size_t at, size_t length, PngRows& rows)
    {
        if (!ready_ || (ended_ && length > 0))
            return false;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + at));
        z_.avail_in = static_cast<uInt>(length);
        // A small piece can inflate to a great deal, so the output goes through a fixed buffer and
        // is counted, not kept. Bytes past the last row end the loop at once, which bounds the
        // output by the picture's size.
        while (z_.avail_in > 0 && !ended_) {
            unsigned char out[16384];
            z_.next_out = out;
            z_.avail_out = sizeof out;
            const int rc = inflate(&z_, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                return false;
            if (!rows.Take(out, sizeof out - z_.avail_out))
                return false;
            ended_ = rc == Z_STREAM_END;
        }
        return z_.avail_in == 0;
    }

    bool Ended() const { return ended_; }

private:
    z_stream z_ = {};
    bool ready_ = false;
    bool ended_ = false;
};

bool IsChunkLetter(unsigned c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Refuse(std::wstring& reason, const std::wstring& why)
{
    reason = why;
    return false;
}

} // namespace

bool SkinPictureHeader::TakeSize(long long width, long long height, std::wstring& reason)
{
    if (width < 1 || height < 1)
        return Refuse(reason, L"the picture has no pixels");
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return Refuse(reason, L"the picture is larger (" + std::to_wstring(width) + L" x " + std::to_wstring(height)
                                  + L") than a skin takes");
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    return true;
}

bool SkinPictureHeader::Check(const std::string& bytes, std::wstring& reason)
{
    // kind_ stays kNone until a checker has accepted the picture, and the result of an earlier
    // call is wiped first.
    kind_ = Kind::kNone;
    width_ = height_ = 0;
    Kind kind = Kind::kNone;
    bool ok = false;
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8)) {
        kind = Kind::kPng;
        ok = CheckPng(bytes, reason);
    } else if (StartsWith(bytes, "BM", 2)) {
        kind = Kind::kBmp;
        ok = CheckBmp(bytes, reason);
    } else if (StartsWith(bytes, "\xff\xd8", 2)) {
        kind = Kind::kJpeg;
        ok = CheckJpeg(bytes, reason);
    } else if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6)) {
        kind = Kind::kGif;
        ok = CheckGif(bytes, reason);
    } else {
        reason = L"the picture is none of PNG, BMP, JPEG and GIF";
    }
    if (ok)
        kind_ = kind;
    else
        width_ = height_ = 0;
    return ok;
}

// Walks the chunks from the signature to IEND, keeping in flags what has been seen, because order
// is part of the format: the header first, palette and transparency before the image data, and the
// image data chunks in one unbroken row. Bytes behind IEND are not looked at.
bool SkinPictureHeader::CheckPng(const std::string& b, std::wstring& reason)
{
    const std::wstring damaged = L"the PNG picture is damaged";
    size_t at = 8;
    bool header = false, palette = false, transparency = false, data = false, dataEnded = false;
    unsigned colourType = 0, depth = 0, paletteEntries = 0;
    PngRows rows(0, 0, 0, false);
    PngInflater inflater;
    for (;;) {
        if (!Fits(at, 12, b.size()))
            return Refuse(reason, damaged + L" (cut short)");
        const uint32_t length = Be32(b, at);
        if (length > 0x7fffffffu || !Fits(at + 12, length, b.size()))
            return Refuse(reason, damaged + L" (a chunk runs past the end)");
        const std::string type = b.substr(at + 4, 4);
        for (char c : type)
            if (!IsChunkLetter(static_cast<unsigned char>(c)))
                return Refuse(reason, damaged + L" (a chunk has no name)");
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(b.data() + at + 4), length + 4);
        if (crc != Be32(b, at + 8 + length))
            return Refuse(reason, damaged + L" (checksum)");
        const size_t d = at + 8;
        // Steps to the next chunk already here, so the branches below read through d. For the
        // header at 8 with length 13, d is 16 and the next chunk starts at 33.
        at += 12 + static_cast<size_t>(length);
        if (!header && type != "IHDR")
            return Refuse(reason, damaged + L" (no header first)");
        // Set by the first other chunk after image data, so that image data resuming later is
        // refused.
        if (data && type != "IDAT")
            dataEnded = true;
        if (type == "IHDR") {
            if (header || length != 13)
                return Refuse(reason, damaged + L" (its header)");
            header = true;
            const uint32_t width = Be32(b, d), height = Be32(b, d + 4);
            depth = ByteAt(b, d + 8);
            colourType = ByteAt(b, d + 9);
            static const struct {
                unsigned type, channels, depths; // depths: bit n set when n bits per sample are allowed
            } kTypes[] = {{0, 1, 0x10116}, {2, 3, 0x10100}, {3, 1, 0x116}, {4, 2, 0x10100}, {6, 4, 0x10100}};
            unsigned channels = 0;
            // channels stays 0 when the colour type is unknown or does not allow the depth. The
            // test depth <= 16 comes before the shift, which would be undefined for 32 and more.
            // 0x116 has bits 1, 2, 4 and 8 set, so a palette picture may not have 16 bits.
            for (const auto& t : kTypes)
                if (t.type == colourType && depth <= 16 && (t.depths >> depth & 1))
                    channels = t.channels;
            if (channels == 0 || ByteAt(b, d + 10) != 0 || ByteAt(b, d + 11) != 0 || ByteAt(b, d + 12) > 1)
                return Refuse(reason, damaged + L" (its header)");
            // Limits the size before the row counts are built from it.
            if (!TakeSize(width, height, reason))
                return false;
            rows = PngRows(width, height, channels * depth, ByteAt(b, d + 12) == 1);
        } else if (type == "PLTE") {
            // Greyscale pictures (types 0 and 4) take no palette. With type 3 it may not have more
            // entries than a pixel can name: at depth 2 at most 4 entries, 12 bytes.
            if (palette || data || length % 3 != 0 || length == 0 || length > 768 || colourType == 0 || colourType == 4
                || (colourType == 3 && length / 3 > (1u << depth)))
                return Refuse(reason, damaged + L" (its palette)");
            palette = true;
            paletteEntries = length / 3;
        } else if (type == "tRNS") {
            // One grey sample, one sample per colour, or one alpha byte per palette entry, where
            // fewer bytes than entries are allowed. Types 4 and 6 carry alpha in the pixels and
            // take no such chunk.
            const bool fits = colourType == 0   ? length == 2
                              : colourType == 2 ? length == 6
                              : colourType == 3 ? palette && length <= paletteEntries
                                                : false;
            if (transparency || data || !fits)
                return Refuse(reason, damaged + L" (its transparency)");
            transparency = true;
        } else if (type == "IDAT") {
            if (dataEnded || (colourType == 3 && !palette))
                return Refuse(reason, damaged + L" (its image data)");
            data = true;
            if (!inflater.Take(b, d, length, rows))
                return Refuse(reason, damaged + L" (its image data)");
        } else if (type == "IEND") {
            // Both tests are needed: Ended says that the compressed stream is finished, Complete
            // that it gave all the rows.
            if (length != 0 || !data || !inflater.Ended() || !rows.Complete())
                return Refuse(reason, damaged + L" (its image data ends early)");
            return true;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            // A capital first letter marks a chunk the reader must understand; one with a small
            // letter, such as tEXt, matches no branch and is skipped.
            return Refuse(reason, damaged + L" (an unknown chunk " + std::wstring(type.begin(), type.end())
                                      + L" that must be understood)");
        }
    }
}

bool SkinPictureHeader::CheckBmp(const std::string& b, std::wstring& reason)
{
    const std::wstring damaged = L"the BMP picture is damaged";
    if (!Fits(0, 18, b.size()))
        return Refuse(reason, damaged + L" (cut short)");
    const uint32_t offset = Le32(b, 10), headerSize = Le32(b, 14);
    if (!Fits(14, headerSize, b.size()))
        return Refuse(reason, damaged + L" (cut short)");
    long long width = 0, height = 0;
    unsigned planes = 0, bits = 0;
    uint32_t compression = 0, used = 0;
    unsigned entrySize = 4;
    if (headerSize == 12) {
        width = Le16(b, 18);
        height = Le16(b, 20);
        planes = Le16(b, 22);
        bits = Le16(b, 24);
        entrySize = 3;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
            return Refuse(reason, damaged + L" (its bits per pixel)");
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        width = static_cast<int32_t>(Le32(b, 18));
        // Read as signed, since a negative height means top-down rows. The 64-bit variable lets
        // the negation below work even for the lowest 32-bit value.
        height = static_cast<int32_t>(Le32(b, 22));
        planes = Le16(b, 26);
        bits = Le16(b, 28);
        compression = Le32(b, 30);
        used = Le32(b, 46);
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return Refuse(reason, damaged + L" (its bits per pixel)");
    } else {
        return Refuse(reason, L"the BMP picture has a header a skin does not use");
    }
    // Rows run bottom-up, or top-down for a negative height (never run-length coded).
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (planes != 1)
        return Refuse(reason, damaged + L" (its planes)");
    const bool fields = compression == 3 && (bits == 16 || bits == 32);
    const bool runs = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    if ((compression != 0 && !fields && !runs) || (runs && topDown))
        return Refuse(reason, L"the BMP picture is coded in a way a skin does not use");
    if (!TakeSize(width, height, reason))
        return false;
    size_t tables = 14 + static_cast<size_t>(headerSize);
    // The larger headers hold the masks within themselves; after the 40-byte one they move the
    // colour table from 54 to 66.
    if (fields && headerSize == 40)
        tables += 12; // the three masks follow the header
    // A count of 0 stands for the full table when pixels are indices: 8 bits give 256 entries of 4
    // bytes, so after a 40-byte header the table reaches from 54 to 1078. With more bits per pixel
    // a table is optional.
    const unsigned long long entries = bits <= 8 ? (used ? used : 1u << bits) : used;
    if ((bits <= 8 && entries > (1u << bits)) || entries > 256 || !Fits(tables, entries * entrySize, b.size()))
        return Refuse(reason, damaged + L" (its colour table)");
    if (offset < 14 + headerSize || offset > b.size())
        return Refuse(reason, damaged + L" (its pixels lie outside the file)");
    // Coded rows have no fixed length, so their extent is found by following the codes. TakeSize
    // must have run by now, since the walk reads width_ and height_.
    if (runs)
        return CheckBmpRuns(b, offset, bits, reason);
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    const unsigned long long stride = (static_cast<unsigned long long>(width) * bits + 31) / 32 * 4;
    if (!Fits(offset, stride * static_cast<unsigned long long>(height), b.size()))
        return Refuse(reason, damaged + L" (its pixels run past the end)");
    return true;
}

// Run-length coded rows: every run and every copied piece within the picture and
// the file, up to the end-of-picture mark.
bool SkinPictureHeader::CheckBmpRuns(const std::string& b, size_t at, unsigned bits, std::wstring& reason)
{
    const std::wstring damaged = L"the BMP picture is damaged (its coded rows)";
    const unsigned long long width = static_cast<unsigned>(width_), height = static_cast<unsigned>(height_);
    // x and y are where the next pixel would go. Each round uses up at least two bytes, so the
    // loop ends with the data at the latest.
    unsigned long long x = 0, y = 0;
    for (;;) {
        if (!Fits(at, 2, b.size()))
            return Refuse(reason, damaged);
        const unsigned count = ByteAt(b, at), value = ByteAt(b, at + 1);
        at += 2;
        if (count > 0) {
            if (y >= height || x + count > width)
                return Refuse(reason, damaged);
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            // A move: the next two bytes go right and down. It may land on the far edge itself,
            // but pixels placed there fail the tests of the next round.
            if (!Fits(at, 2, b.size()))
                return Refuse(reason, damaged);
            x += ByteAt(b, at);
            y += ByteAt(b, at + 1);
            at += 2;
            if (x > width || y > height)
                return Refuse(reason, damaged);
        } else {
            // `value` pixels copied as they stand, padded to a 16-bit boundary.
            const unsigned long long bytes = bits == 8 ? value : (value + 1) / 2;
            if (y >= height || x + value > width || !Fits(at, (bytes + 1) / 2 * 2, b.size()))
                return Refuse(reason, damaged);
            x += value;
            at += static_cast<size_t>((bytes + 1) / 2 * 2);
        }
    }
}

// Walks the marker segments and notes which tables and components have been defined, so that a
// scan can be checked against what came before it. The result is true only at the end marker after
// at least one scan; data that merely stops is refused as cut short.
bool SkinPictureHeader::CheckJpeg(const std::string& b, std::wstring& reason)
{
    const std::wstring damaged = L"the JPEG picture is damaged";
    size_t at = 2;
    bool frame = false, scan = false, progressive = false;
    unsigned quantTables = 0, dcTables = 0, acTables = 0;  // bit n: table n defined
    std::vector<std::pair<unsigned, unsigned>> components; // id, quantisation table
    for (;;) {
        if (!Fits(at, 2, b.size()) || ByteAt(b, at) != 0xFF)
            return Refuse(reason, damaged + L" (cut short)");
        while (Fits(at, 2, b.size()) && ByteAt(b, at + 1) == 0xFF)
            ++at; // fill bytes
        if (!Fits(at, 2, b.size()))
            return Refuse(reason, damaged + L" (cut short)");
        const unsigned marker = ByteAt(b, at + 1);
        at += 2;
        if (marker == 0xD9)
            return scan ? true : Refuse(reason, damaged + L" (no image data)");
        // These markers stand alone: no length field follows them.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (!Fits(at, 2, b.size()) || Be16(b, at) < 2 || !Fits(at, Be16(b, at), b.size()))
            return Refuse(reason, damaged + L" (a segment runs past the end)");
        const size_t s = at + 2, length = Be16(b, at) - 2;
        at = s + length;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (frame || length < 6 || ByteAt(b, s) != 8)
                return Refuse(reason, damaged + L" (its frame)");
            frame = true;
            progressive = marker == 0xC2;
            const unsigned count = ByteAt(b, s + 5);
            if (count < 1 || count > 4 || length != 6 + 3 * count)
                return Refuse(reason, damaged + L" (its frame)");
            for (unsigned i = 0; i < count; ++i) {
                const unsigned sampling = ByteAt(b, s + 7 + 3 * i), table = ByteAt(b, s + 8 + 3 * i);
                if ((sampling >> 4) < 1 || (sampling >> 4) > 4 || (sampling & 15) < 1 || (sampling & 15) > 4
                    || table > 3)
                    return Refuse(reason, damaged + L" (its frame)");
                components.push_back({ByteAt(b, s + 6 + 3 * i), table});
            }
            // The height comes before the width in a frame, and 0 for either is refused by
            // TakeSize.
            if (!TakeSize(Be16(b, s + 3), Be16(b, s + 1), reason))
                return false;
        } else if (marker == 0xC4) {
            // One segment may hold several tables. Each has a byte with class and number, 16
            // counts of codes by length, then as many values as the counts add up to. Fits gets s
            // + length as the size, so that a table cannot reach into the next segment.
            for (size_t t = s; t < s + length;) {
                if (!Fits(t, 17, s + length) || (ByteAt(b, t) >> 4) > 1 || (ByteAt(b, t) & 15) > 3)
                    return Refuse(reason, damaged + L" (its Huffman tables)");
                unsigned values = 0;
                for (int i = 1; i <= 16; ++i)
                    values += ByteAt(b, t + i);
                if (values > 256 || !Fits(t + 17, values, s + length))
                    return Refuse(reason, damaged + L" (its Huffman tables)");
                ((ByteAt(b, t) >> 4) ? acTables : dcTables) |= 1u << (ByteAt(b, t) & 15);
                t += 17 + values;
            }
        } else if (marker == 0xDB) {
            for (size_t t = s; t < s + length;) {
                const unsigned precision = ByteAt(b, t) >> 4, table = ByteAt(b, t) & 15;
                if (precision > 1 || table > 3 || !Fits(t + 1, precision ? 128 : 64, s + length))
                    return Refuse(reason, damaged + L" (its quantisation tables)");
                quantTables |= 1u << table;
                t += 1 + (precision ? 128 : 64);
            }
        } else if (marker == 0xDA) {
            // A scan header is a count, two bytes per component and three closing bytes: 4 + 2 * 3
            // = 10 for three components. An empty segment gives count 0, which fails before
            // another byte is read.
            const unsigned count = length >= 1 ? ByteAt(b, s) : 0;
            if (!frame || count < 1 || count > components.size() || length != 4 + 2 * count)
                return Refuse(reason, damaged + L" (a scan)");
            const unsigned start = ByteAt(b, s + 1 + 2 * count), end = ByteAt(b, s + 2 + 2 * count);
            const unsigned high = ByteAt(b, s + 3 + 2 * count) >> 4, low = ByteAt(b, s + 3 + 2 * count) & 15;
            // A sequential scan covers the coefficients 0 to 63 at full precision. A progressive
            // one carries either coefficient 0 alone or a range above it, so a start of 0 demands
            // an end of 0.
            if (progressive ? (start > end || end > 63 || (start == 0 && end != 0) || high > 13 || low > 13)
                            : (start != 0 || end != 63 || high != 0 || low != 0))
                return Refuse(reason, damaged + L" (a scan)");
            for (unsigned i = 0; i < count; ++i) {
                const unsigned id = ByteAt(b, s + 1 + 2 * i), tables = ByteAt(b, s + 2 + 2 * i);
                bool known = false;
                for (const auto& component : components) {
                    if (component.first == id) {
                        known = true;
                        if (!(quantTables >> component.second & 1))
                            return Refuse(reason, damaged + L" (a scan before its tables)");
                    }
                }
                // Progressive scans need just the tables they use: the first scan of coefficient 0
                // needs a DC table, a later refinement of it (high not 0) has plain bits, and
                // scans with start > 0 need an AC table.
                const bool needsDc = !progressive || (start == 0 && high == 0);
                const bool needsAc = !progressive || start > 0;
                if (!known || (tables >> 4) > 3 || (tables & 15) > 3 || (needsDc && !(dcTables >> (tables >> 4) & 1))
                    || (needsAc && !(acTables >> (tables & 15) & 1)))
                    return Refuse(reason, damaged + L" (a scan before its tables)");
            }
            scan = true;
            // The coded data runs to the next marker; 0xFF 0x00 and restarts belong to it.
            while (Fits(at, 2, b.size())
                   && !(ByteAt(b, at) == 0xFF && ByteAt(b, at + 1) != 0
                        && !(ByteAt(b, at + 1) >= 0xD0 && ByteAt(b, at + 1) <= 0xD7)))
                ++at;
        } else if (marker == 0xDD) {
            if (length != 2)
                return Refuse(reason, damaged + L" (its restart interval)");
        } else if (!((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)) {
            // Application data and comments do not come here and are skipped, at being past them
            // already. Other markers, such as those of arithmetic-coded frames, are refused.
            return Refuse(reason, L"the JPEG picture is of a kind a skin does not use");
        }
    }
}

// Walks the blocks up to the trailer and decodes each image far enough to know that it fills its
// area. The size reported is that of the screen, which the images must lie within.
bool SkinPictureHeader::CheckGif(const std::string& b, std::wstring& reason)
{
    const std::wstring damaged = L"the GIF picture is damaged";
    if (!Fits(0, 13, b.size()))
        return Refuse(reason, damaged + L" (cut short)");
    const unsigned screenWidth = Le16(b, 6), screenHeight = Le16(b, 8), flags = ByteAt(b, 10);
    if (!TakeSize(screenWidth, screenHeight, reason))
        return false;
    const unsigned globalColours = flags & 0x80 ? 2u << (flags & 7) : 0;
    size_t at = 13;
    if (!Fits(at, 3ULL * globalColours, b.size()))
        return Refuse(reason, damaged + L" (its colour table)");
    at += 3 * globalColours;
    // Summed over all images, so that many frames cannot add up to more pixels than the limit for
    // one picture.
    long long pixels = 0;
    // Sub-blocks: a length byte, that many bytes, until a zero length.
    auto blocks = [&b, &at](std::string* collect) {
        for (;;) {
            if (!Fits(at, 1, b.size()))
                return false;
            const unsigned length = ByteAt(b, at++);
            if (length == 0)
                return true;
            if (!Fits(at, length, b.size()))
                return false;
            if (collect)
                collect->append(b, at, length);
            at += length;
        }
    };
    for (;;) {
        if (!Fits(at, 1, b.size()))
            return Refuse(reason, damaged + L" (cut short)");
        const unsigned introducer = ByteAt(b, at++);
        if (introducer == 0x3B)
            return pixels > 0 ? true : Refuse(reason, damaged + L" (no image)");
        if (introducer == 0x21) {
            if (!Fits(at, 1, b.size()))
                return Refuse(reason, damaged + L" (cut short)");
            ++at; // the extension's label
            if (!blocks(nullptr))
                return Refuse(reason, damaged + L" (an extension runs past the end)");
            continue;
        }
        if (introducer != 0x2C || !Fits(at, 10, b.size()))
            return Refuse(reason, damaged + L" (a block of no known kind)");
        const unsigned left = Le16(b, at), top = Le16(b, at + 2), width = Le16(b, at + 4), height = Le16(b, at + 6);
        const unsigned imageFlags = ByteAt(b, at + 8);
        at += 9;
        if (width == 0 || height == 0 || left + width > screenWidth || top + height > screenHeight)
            return Refuse(reason, damaged + L" (an image outside its screen)");
        pixels += static_cast<long long>(width) * height;
        if (pixels > kMaxPixels)
            return Refuse(reason, L"the GIF picture has more pixels than a skin takes");
        const unsigned localColours = imageFlags & 0x80 ? 2u << (imageFlags & 7) : 0;
        if (!Fits(at, 3ULL * localColours, b.size()))
            return Refuse(reason, damaged + L" (its colour table)");
        at += 3 * localColours;
        const unsigned colours = localColours ? localColours : globalColours;
        if (colours == 0 || !Fits(at, 1, b.size()))
            return Refuse(reason, damaged + L" (an image without colours)");
        const unsigned minimum = ByteAt(b, at++);
        std::string codes;
        if (minimum < 2 || minimum > 8 || !blocks(&codes))
            return Refuse(reason, damaged + L" (an image's data)");
        // Decode the codes, keeping only each string's length: every code must be one
        // the table holds (or the next one), every colour one the table has, and there
        // must be a pixel for each place of the image.
        const unsigned clear = 1u << minimum, stop = clear + 1;
        // Single colours have length 1, which the fill gives them. 4096 is one past the last
        // 12-bit code and so serves in previous as the mark for no code yet.
        std::vector<unsigned> lengths(4096, 1);
        // With minimum 2, clear is 4, stop is 5, codes start with 3 bits and the first new string
        // gets code 6.
        unsigned size = minimum + 1, next = clear + 2, previous = 4096;
        const long long wanted = static_cast<long long>(width) * height;
        long long got = 0;
        unsigned long long bit = 0;
        const unsigned long long bits = codes.size() * 8ULL;
        while (got < wanted && bit + size <= bits) {
            unsigned code = 0;
            for (unsigned i = 0; i < size; ++i, ++bit)
                code |= ((static_cast<unsigned char>(codes[bit / 8]) >> (bit % 8)) & 1u) << i;
            if (code == clear) {
                size = minimum + 1;
                next = clear + 2;
                previous = 4096;
                continue;
            }
            if (code == stop)
                break;
            unsigned length = 0;
            if (code < clear) {
                if (code >= colours)
                    return Refuse(reason, damaged + L" (a colour its table lacks)");
                length = 1;
            } else if (previous == 4096 || code > next) {
                return Refuse(reason, damaged + L" (an image's codes)");
            } else {
                // A code equal to next names the string being formed in this very step: the
                // previous string plus one colour. With minimum 2 the codes 4, 1, 6 clear the
                // table, then give length 1 and lengths[1] + 1 = 2, three pixels in all.
                length = code < next ? lengths[code] : lengths[previous] + 1;
            }
            // The first code after a clear has no predecessor and adds no entry; a full table of
            // 4096 stays as it is until the next clear.
            if (previous != 4096 && next < 4096) {
                lengths[next] = lengths[previous] + 1;
                // Codes widen once next no longer fits: from 3 to 4 bits when next reaches 8. At
                // 12 bits they stay.
                if (++next == (1u << size) && size < 12)
                    ++size;
            }
            got += length;
            previous = code;
        }
        // got may exceed wanted, since the last string can run over the end of the image.
        if (got < wanted)
            return Refuse(reason, damaged + L" (an image's data ends early)");
    }
}
