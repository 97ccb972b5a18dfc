#pragma once
// Converts wide text to and from one Windows code page (the log uses 936). MinGW's
// C++ runtime has no named locales, so the stream gets this facet instead.
#include <windows.h>

#include <cwchar>
#include <locale>

class CodePageCodecvt : public std::codecvt<wchar_t, char, std::mbstate_t> {
public:
    explicit CodePageCodecvt(UINT codePage, size_t refs = 0);
    UINT CodePage() const { return codePage_; }

protected:
    result do_out(state_type& state, const wchar_t* from, const wchar_t* fromEnd, const wchar_t*& fromNext, char* to,
                  char* toEnd, char*& toNext) const override;
    result do_in(state_type& state, const char* from, const char* fromEnd, const char*& fromNext, wchar_t* to,
                 wchar_t* toEnd, wchar_t*& toNext) const override;
    result do_unshift(state_type& state, char* to, char* toEnd, char*& toNext) const override;
    int do_encoding() const noexcept override;
    bool do_always_noconv() const noexcept override;
    int do_length(state_type& state, const char* from, const char* end, size_t max) const override;
    int do_max_length() const noexcept override;

private:
    UINT codePage_;
};
