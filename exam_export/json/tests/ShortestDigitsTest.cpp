// The shortest digits of a real against std::to_chars's shortest scientific form, which
// writes the same digits and the same exponent by definition: both must agree on every
// real, above all where the search works without std::to_chars (not whole, between about
// 0.001 and 2^52) and at the edges of that range.
#include "ShortestDigits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string expected(double d)
{
    char sci[32];
    const char* end = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific).ptr;
    std::string digits;
    const char* p = sci;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    return digits + " e" + std::to_string(std::stoi(std::string(p + 1, end)));
}

std::string written(double d)
{
    char digits[24];
    int exponent = 999;
    const int n = shortestDigits(d, digits, exponent);
    return std::string(digits, std::size_t(n < 0 ? 0 : n)) + " e" + std::to_string(exponent);
}

int failures = 0;

void expectSame(double d)
{
    if (!(d > 0) || !std::isfinite(d))
        return;
    const std::string a = expected(d), b = written(d);
    if (a != b && ++failures <= 20)
        ADD_FAILURE() << std::hexfloat << d << std::defaultfloat << " (" << d << "): to_chars " << a
                      << ", shortestDigits " << b;
}

void expectNeighboursSame(double d)
{
    expectSame(d);
    expectSame(std::nextafter(d, 0.0));
    expectSame(std::nextafter(d, std::numeric_limits<double>::infinity()));
}

TEST(ShortestDigitsTest, RealsOfEveryMantissaInAndAroundTheSearchedRangeMatchToChars)
{
    failures = 0;
    std::mt19937_64 rng(20260103);
    for (int i = 0; i < 300000; ++i) {
        // Any mantissa, exponents from below 0.001 to beyond 2^53.
        const std::uint64_t biased = 1005 + rng() % 80;
        const std::uint64_t bits = (biased << 52) | (rng() & ((std::uint64_t(1) << 52) - 1));
        double d;
        std::memcpy(&d, &bits, sizeof d);
        expectSame(d);
    }
}

TEST(ShortestDigitsTest, QuantitiesWithFewDecimalsAndTheirNeighboursMatchToChars)
{
    failures = 0;
    std::mt19937_64 rng(7);
    const double scales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int i = 0; i < 100000; ++i) {
        // What sums of lengths and weights look like: a few digits after the point, or a
        // value one step off such a decimal, or a long division's quotient.
        const double scale = scales[rng() % 10];
        const double d = static_cast<double>(rng() % 10000000000ULL) / scale;
        expectNeighboursSame(d);
        expectSame(static_cast<double>(rng() % 100000) / 7.0);
        expectSame(d * 0.1 + 0.2);
    }
}

TEST(ShortestDigitsTest, PowersOfTenAndOfTwoAndTheEdgesOfTheSearchMatchToChars)
{
    failures = 0;
    for (int e = -12; e <= 17; ++e)
        expectNeighboursSame(std::pow(10.0, e));
    for (int e = -12; e <= 54; ++e) {
        const double p = std::ldexp(1.0, e);
        expectNeighboursSame(p);
        expectNeighboursSame(p * 1.5);
        expectNeighboursSame(p * 1.75);
    }
    // Halfway cases: values whose nearest short decimal lies exactly between two.
    for (int n = 1; n < 4000; ++n) {
        expectNeighboursSame(n + 0.5);
        expectNeighboursSame(n / 8.0);
        expectNeighboursSame(n / 1024.0);
    }
    // Where the real, scaled to the places of its shortest digits, is a whole number and
    // a half (x.25 with quarter steps: x.2 and x.3 both read back as it).
    for (int bits = 44; bits <= 51; ++bits)
        for (int n = 0; n < 512; ++n)
            for (int steps = 1; steps < 16; ++steps)
                expectSame(std::ldexp(1.0, bits) + n + std::ldexp(double(steps), bits - 52 < -4 ? -4 : bits - 52));
    expectNeighboursSame(4503599627370495.5); // just below 2^52
    expectNeighboursSame(0.1 + 0.2);
    expectNeighboursSame(1.0 / 3);
    expectNeighboursSame(std::numeric_limits<double>::min());
    expectNeighboursSame(std::numeric_limits<double>::max());
    expectNeighboursSame(std::numeric_limits<double>::denorm_min());
}

} // namespace
