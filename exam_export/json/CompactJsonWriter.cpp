#include "CompactJsonWriter.h"

#include "ShortestDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
const char kHex[] = "0123456789abcdef";

char* putUnicodeEscape(char* out, char16_t c)
{
    *out++ = '\\';
    *out++ = 'u';
    *out++ = kHex[(c >> 12) & 0xF];
    *out++ = kHex[(c >> 8) & 0xF];
    *out++ = kHex[(c >> 4) & 0xF];
    *out++ = kHex[c & 0xF];
    return out;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
} // namespace

CompactJsonWriter::CompactJsonWriter(JsonScratch& scratch)
    : scratch_(&scratch), blocks_(&AnswerBlocks::instance()), held_(blocks_->lock())
{
    buffer_ = blocks_->room(256);
    capacity_ = static_cast<int>(blocks_->roomLeft());
}

void CompactJsonWriter::reserve(int bytes)
{
    if (capacity_ - size_ < bytes)
        grow(bytes);
}

void CompactJsonWriter::grow(int n)
{
    if (blocks_) {
        // What is written so far moves along when the block is full.
        buffer_ = blocks_->room(static_cast<std::size_t>(n), buffer_, static_cast<std::size_t>(size_)) - size_;
        capacity_ = static_cast<int>(blocks_->roomLeft());
        return;
    }
    const int wanted = std::max({size_ + n, capacity_ * 2, 256});
    own_.resize(wanted);
    buffer_ = own_.data();
    capacity_ = wanted;
}

QByteArray CompactJsonWriter::take()
{
    own_.resize(size_);
    QByteArray out = std::move(own_);
    own_ = QByteArray();
    buffer_ = nullptr;
    size_ = capacity_ = 0;
    needComma_ = false;
    nonAscii_ = false;
    return out;
}

JsonAnswer CompactJsonWriter::takeAnswer()
{
    *room(1) = '\0';
    JsonAnswer answer;
    answer.text = buffer_;
    answer.size = size_;
    answer.ascii = !nonAscii_;
    blocks_->lay(static_cast<std::size_t>(size_) + 1);
    held_.unlock();
    buffer_ = nullptr;
    size_ = capacity_ = 0;
    needComma_ = false;
    nonAscii_ = false;
    return answer;
}

void CompactJsonWriter::beginObject()
{
    separate();
    *room(1) = '{';
    ++size_;
    needComma_ = false;
}

void CompactJsonWriter::endObject()
{
    *room(1) = '}';
    ++size_;
    needComma_ = true;
}

void CompactJsonWriter::beginArray()
{
    separate();
    *room(1) = '[';
    ++size_;
    needComma_ = false;
}

void CompactJsonWriter::endArray()
{
    *room(1) = ']';
    ++size_;
    needComma_ = true;
}

void CompactJsonWriter::key(QLatin1String name)
{
    separate();
    char* out = room(name.size() + 3);
    *out++ = '"';
    for (char c : name)
        *out++ = c;
    *out++ = '"';
    *out++ = ':';
    commit(out);
    needComma_ = false;
}

void CompactJsonWriter::key(const QString& name)
{
    separate();
    putString(name);
    *room(1) = ':';
    ++size_;
    needComma_ = false;
}

void CompactJsonWriter::value(const QString& text)
{
    separate();
    putString(text);
    needComma_ = true;
}

void CompactJsonWriter::value(int number)
{
    separate();
    // Written in place: a copy of a few characters costs as much as writing them.
    char* out = room(12);
    commit(std::to_chars(out, out + 12, number).ptr);
    needComma_ = true;
}

void CompactJsonWriter::value(double number)
{
    separate();
    putDouble(number);
    needComma_ = true;
}

void CompactJsonWriter::putString(const QString& s)
{
    const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
    const int n = s.size();
    // The longest a code unit can get is a six-byte \u escape (a pair takes four bytes).
    char* out = room(6 * n + 2);
    *out++ = '"';
    for (int i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *out++ = static_cast<char>(c);
                continue;
            }
            switch (c) {
            case u'"':
            case u'\\':
                *out++ = '\\';
                *out++ = static_cast<char>(c);
                break;
            case u'\b':
                *out++ = '\\';
                *out++ = 'b';
                break;
            case u'\f':
                *out++ = '\\';
                *out++ = 'f';
                break;
            case u'\n':
                *out++ = '\\';
                *out++ = 'n';
                break;
            case u'\r':
                *out++ = '\\';
                *out++ = 'r';
                break;
            case u'\t':
                *out++ = '\\';
                *out++ = 't';
                break;
            default: out = putUnicodeEscape(out, c); // other control characters
            }
        } else if (c < 0x800) {
            nonAscii_ = true;
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (!isHighSurrogate(c) && !isLowSurrogate(c)) {
            nonAscii_ = true;
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(in[i + 1])) {
            // A whole pair is one character beyond the BMP.
            nonAscii_ = true;
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(in[++i]) - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (u >> 18));
            *out++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // A surrogate without its partner has no UTF-8 form.
            out = putUnicodeEscape(out, c);
        }
    }
    *out++ = '"';
    commit(out);
}

void CompactJsonWriter::putDouble(double number)
{
    // Written in place, at most 24 characters ("-d.dddddddddddddddde-308").
    char* const out = room(40);
    std::uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    // A whole number of 32 bits: its digits as an int's, without the real's search.
    const double magnitude = std::fabs(number);
    if (magnitude < 2147483648.0 && std::floor(magnitude) == magnitude) {
        char* end = out;
        if (number < 0)
            *end++ = '-';
        commit(std::to_chars(end, out + 40, static_cast<std::uint32_t>(magnitude)).ptr);
        return;
    }
    if (!scratch_) {
        commit(formatDouble(number, out));
        return;
    }
    JsonScratch::Real& kept = scratch_->realFor(bits);
    if (kept.length == 0 || kept.bits != bits) {
        kept.length = static_cast<int>(formatDouble(number, kept.text) - kept.text);
        kept.bits = bits;
    }
    std::memcpy(out, kept.text, sizeof kept.text);
    commit(out + kept.length);
}

char* CompactJsonWriter::formatDouble(double number, char* text)
{
    if (!std::isfinite(number)) {
        std::memcpy(text, "null", 4);
        return text + 4;
    }
    char* out = text;
    const double magnitude = std::fabs(number);
    // Negative zero too is written as 0.
    if (magnitude == 0.0) {
        *out++ = '0';
        return out;
    }
    if (number < 0)
        *out++ = '-';
    const bool integral = std::floor(magnitude) == magnitude;
    if (integral && magnitude < 9007199254740992.0) {
        // Exactly representable: the shortest digits are the integer's own.
        return std::to_chars(out, text + 27, static_cast<long long>(magnitude)).ptr;
    }

    // Shortest round-trip digits d[0].d[1..]e<exponent>.
    char digits[24];
    int exponent = 0;
    const int k = shortestDigits(magnitude, digits, exponent);
    const int pointAt = exponent + 1; // digits before the decimal point

    // Integral values below 2^64 are written whole; any other value in exponent form
    // when it is below 1e-4, or when the fixed form would need more than five zeros
    // beyond its digits.
    const bool whole = integral && magnitude < 18446744073709551616.0;
    if (!whole && (pointAt < -3 || pointAt > k + 5)) {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + k, out);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10)
            *out++ = '0';
        out = std::to_chars(out, text + 27, e).ptr;
    } else if (pointAt <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -pointAt, '0');
        out = std::copy(digits, digits + k, out);
    } else if (pointAt >= k) {
        out = std::copy(digits, digits + k, out);
        out = std::fill_n(out, pointAt - k, '0');
    } else {
        out = std::copy(digits, digits + pointAt, out);
        *out++ = '.';
        out = std::copy(digits + pointAt, digits + k, out);
    }
    return out;
}
