#ifndef QTX_SHORTEST_DIGITS_H
#define QTX_SHORTEST_DIGITS_H

// The shortest decimal digits that read back as the given real (positive and finite),
// the nearest to it when several are that short: the digits d[0] d[1] ... of
// d[0].d[1]... x 10^exponent, as std::to_chars writes them in scientific form.
// Returns how many digits were written (at most 17) and sets exponent.
//
// Reals between about 0.001 and 2^52 that are not whole are found with integers of
// 64 and 128 bits only, one digit position after the other: a 32-bit processor does
// that in a fraction of the time std::to_chars needs there. Any other real, and the
// rare one whose nearest candidate lies exactly halfway, is left to std::to_chars.
int shortestDigits(double magnitude, char* digits, int& exponent);

#endif
