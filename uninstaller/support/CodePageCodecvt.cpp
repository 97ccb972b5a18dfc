#include "CodePageCodecvt.h"

#include <cstring>

CodePageCodecvt::CodePageCodecvt(UINT codePage, size_t refs)
    : std::codecvt<wchar_t, char, std::mbstate_t>(refs), codePage_(codePage)
{}

CodePageCodecvt::result CodePageCodecvt::do_out(state_type&, const wchar_t* from, const wchar_t* fromEnd,
                                                const wchar_t*& fromNext, char* to, char* toEnd, char*& toNext) const
{
    fromNext = from;
    toNext = to;
    while (fromNext < fromEnd) {
        // A surrogate pair is converted as one unit; its first half alone at the end of
        // the input waits for the rest.
        int units = 1;
        if (*fromNext >= 0xD800 && *fromNext <= 0xDBFF) {
            if (fromNext + 1 == fromEnd)
                return partial;
            if (fromNext[1] >= 0xDC00 && fromNext[1] <= 0xDFFF)
                units = 2;
        }
        char bytes[8];
        int n = WideCharToMultiByte(codePage_, 0, fromNext, units, bytes, sizeof bytes, nullptr, nullptr);
        if (n <= 0) {
            bytes[0] = '?';
            n = 1;
        }
        if (toEnd - toNext < n)
            return partial;
        std::memcpy(toNext, bytes, static_cast<size_t>(n));
        toNext += n;
        fromNext += units;
    }
    return ok;
}

CodePageCodecvt::result CodePageCodecvt::do_in(state_type&, const char* from, const char* fromEnd,
                                               const char*& fromNext, wchar_t* to, wchar_t* toEnd,
                                               wchar_t*& toNext) const
{
    fromNext = from;
    toNext = to;
    while (fromNext < fromEnd && toNext < toEnd) {
        int bytes = IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(*fromNext)) ? 2 : 1;
        if (fromEnd - fromNext < bytes)
            return partial;
        wchar_t wide[2];
        int n = MultiByteToWideChar(codePage_, 0, fromNext, bytes, wide, 2);
        if (n <= 0)
            return error;
        if (toEnd - toNext < n)
            return partial;
        for (int i = 0; i < n; ++i)
            *toNext++ = wide[i];
        fromNext += bytes;
    }
    return fromNext == fromEnd ? ok : partial;
}

CodePageCodecvt::result CodePageCodecvt::do_unshift(state_type&, char* to, char*, char*& toNext) const
{
    toNext = to;
    return noconv;
}

int CodePageCodecvt::do_encoding() const noexcept
{
    return 0;
}

bool CodePageCodecvt::do_always_noconv() const noexcept
{
    return false;
}

int CodePageCodecvt::do_length(state_type&, const char* from, const char* end, size_t max) const
{
    const char* p = from;
    for (size_t chars = 0; p < end && chars < max; ++chars) {
        int bytes = IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(*p)) ? 2 : 1;
        if (end - p < bytes)
            break;
        p += bytes;
    }
    return static_cast<int>(p - from);
}

int CodePageCodecvt::do_max_length() const noexcept
{
    return 4;
}
