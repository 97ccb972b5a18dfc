#include "TextHelpers.h"

#include <windows.h>
#include <objbase.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <ctime>
#include <locale>
#include <stdexcept>

#include <boost/format.hpp>

namespace {

bool UtcNow(std::tm& out)
{
    std::time_t now = std::time(nullptr);
    // gmtime_s of the Microsoft runtime: thread-safe, unlike gmtime.
    return gmtime_s(&out, &now) == 0;
}

} // namespace

std::wstring DateText()
{
    std::tm t{};
    if (!UtcNow(t))
        return std::wstring();
    return (boost::wformat(L"%04d-%02d-%02d") % (t.tm_year + 1900) % (t.tm_mon + 1) % t.tm_mday).str();
}

std::wstring TimeStampText()
{
    std::tm t{};
    if (!UtcNow(t))
        return std::wstring();
    return (boost::wformat(L"%04d-%02d-%02d %02d%02d%02d") % (t.tm_year + 1900) % (t.tm_mon + 1) % t.tm_mday % t.tm_hour
            % t.tm_min % t.tm_sec)
        .str();
}

std::wstring NewGuidText()
{
    GUID g;
    if (FAILED(CoCreateGuid(&g)))
        return std::wstring();
    char text[64];
    std::snprintf(text, sizeof text, "%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return L"{" + FromUtf8(text) + L"}";
}

std::wstring UnsignedText(unsigned long number)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%lu", number);
    return text;
}

std::wstring IntText(int number)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%d", number);
    return text;
}

int TextToInt(const std::wstring& text)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    long value = std::wcstol(begin, &end, 10);
    if (end == begin)
        throw std::invalid_argument("invalid stoi argument");
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(value);
}

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &out[0], n);
    return out;
}

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    const std::locale& classic = std::locale::classic();
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(a[i], classic) != std::toupper(b[i], classic))
            return false;
    }
    return true;
}

std::wstring UpperCase(std::wstring text)
{
    if (!text.empty())
        CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

std::vector<std::wstring> SplitFields(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::wstring::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
