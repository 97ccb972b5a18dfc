#include "ShortestDigits.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace {
char* eightDigits(char* out, std::uint32_t value)
{
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + 8;
}

// The digits of value, with few divisions of 64 bits (each a library call on 32 bits).
char* putDigits(char* out, std::uint64_t value)
{
    if ((value >> 32) == 0)
        return std::to_chars(out, out + 10, static_cast<std::uint32_t>(value)).ptr;
    const std::uint64_t high = value / 100000000u;
    const std::uint32_t low = static_cast<std::uint32_t>(value - high * 100000000u);
    if ((high >> 32) != 0)
        return nullptr;
    out = std::to_chars(out, out + 10, static_cast<std::uint32_t>(high)).ptr;
    return eightDigits(out, low);
}

int digitsOfToChars(double magnitude, char* digits, int& exponent)
{
    char sci[32];
    const char* end = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific).ptr;
    int count = 0;
    const char* p = sci;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    return count;
}

const std::uint64_t kPowersOfTen[20] = {1u,
                                        10u,
                                        100u,
                                        1000u,
                                        10000u,
                                        100000u,
                                        1000000u,
                                        10000000u,
                                        100000000u,
                                        1000000000u,
                                        10000000000u,
                                        100000000000u,
                                        1000000000000u,
                                        10000000000000u,
                                        100000000000000u,
                                        1000000000000000u,
                                        10000000000000000u,
                                        100000000000000000u,
                                        1000000000000000000u,
                                        10000000000000000000u};

// a x b = high x 2^64 + low.
void multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    high = static_cast<std::uint64_t>(product >> 64);
    low = static_cast<std::uint64_t>(product);
#else
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    low = (middle << 32) | (p00 & 0xFFFFFFFFu);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
#endif
}

// The real is whole + fraction / 2^64, and its neighbours are 2^-shift away. Every real
// reads back as the nearest of the reals, so the decimals that read back as it lie less
// than half of that away from it. Scaled by 10^places, the shortest digits are the
// integers that near at the fewest places; of those, the one nearest to the real: there
// is one exactly when the integer nearest to the scaled real is that near. Whether exactly
// half counts never matters: the halfway points have shift+1 decimals, and nearer decimals
// of fewer places are found before (10^-places is below 2^-shift from shift x log10(2) + 1
// places on). A decimal that near at some places is also one at more places, so the
// fewest places are searched by halving.
struct Search {
    std::uint64_t whole;
    std::uint64_t fraction; // exact: the real has at most 62 bits of fraction
    int shift;

    // Whether an integer lies that near to the real scaled by 10^places; its carry into the
    // whole part and the fraction left after scaling.
    bool nearAt(int places, std::uint64_t& carry, std::uint64_t& left) const
    {
        multiply(fraction, kPowersOfTen[places], carry, left);
        const std::uint64_t half = std::uint64_t(1) << 63;
        const std::uint64_t distance = left <= half ? left : 0 - left;
        // Half a step, 2^-(shift+1) x 10^places, as a fraction of 64 bits (a whole unit or
        // more says yes).
        if ((kPowersOfTen[places] >> (shift + 1)) != 0)
            return true;
        return distance < (kPowersOfTen[places] << (63 - shift));
    }
};

int searchDigits(std::uint64_t mantissa, int shift, char* digits, int& exponent)
{
    const Search search{mantissa >> shift, mantissa << (64 - shift), shift};
    // 17 significant digits always read back: at most 17 less the whole part's digits.
    int most = 19;
    if (search.whole != 0) {
        int wholeDigits = 1;
        while (wholeDigits < 17 && search.whole >= kPowersOfTen[wholeDigits])
            ++wholeDigits;
        most = 17 - wholeDigits;
    }
    int fewest = 0;
    std::uint64_t carry, left;
    while (fewest < most) {
        const int middle = (fewest + most) / 2;
        if (search.nearAt(middle, carry, left))
            most = middle;
        else
            fewest = middle + 1;
    }
    if (!search.nearAt(most, carry, left))
        return 0;
    const std::uint64_t half = std::uint64_t(1) << 63;
    if (left == half)
        return 0; // exactly halfway between two integers
    char* end = putDigits(digits, search.whole * kPowersOfTen[most] + carry + (left > half ? 1 : 0));
    if (!end)
        return 0;
    int count = static_cast<int>(end - digits);
    exponent = count - 1 - most;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}
} // namespace

int shortestDigits(double magnitude, char* digits, int& exponent)
{
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    // magnitude = (2^52 + fraction) x 2^(biased - 1075); a power of two has a nearer
    // neighbour below than above, which the search does not take into account.
    const int shift = 1075 - biased;
    if (shift >= 1 && shift <= 62 && fraction != 0) {
        const int count = searchDigits((std::uint64_t(1) << 52) | fraction, shift, digits, exponent);
        if (count > 0)
            return count;
    }
    return digitsOfToChars(magnitude, digits, exponent);
}
