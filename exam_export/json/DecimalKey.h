#ifndef QTX_DECIMAL_KEY_H
#define QTX_DECIMAL_KEY_H

#include <charconv>
#include <cstdint>

// An int's decimal text (as QString::number writes it, at most 11 characters) packed into two
// numbers, so that ordering keys orders the texts character by character without comparing
// bytes one at a time. The text is padded with pad: 0 orders a text before every longer one
// it begins, as plain text order does; '=' orders it after them, as when the text goes on
// with "=" (the digits and '-' sort before '=').
struct DecimalKey {
    char digits[12];
    int length;
    std::uint64_t high;
    std::uint32_t low;

    DecimalKey(int n, char pad)
    {
        length = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
        unsigned char padded[12];
        for (int i = 0; i < 12; ++i)
            padded[i] = static_cast<unsigned char>(i < length ? digits[i] : pad);
        high = 0;
        for (int i = 0; i < 8; ++i)
            high = (high << 8) | padded[i];
        low = 0;
        for (int i = 8; i < 12; ++i)
            low = (low << 8) | padded[i];
    }
    bool operator<(const DecimalKey& other) const { return high != other.high ? high < other.high : low < other.low; }
    bool operator==(const DecimalKey& other) const { return high == other.high && low == other.low; }
};

#endif
