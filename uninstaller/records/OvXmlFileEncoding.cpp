#include "OvXmlFileEncoding.h"

#include <windows.h>

#include <cstdio>
#include <type_traits>
#include <vector>

#include "OvXmlMarkupScanner.h"
#include "RecordFileText.h"

namespace {

// An encoding name as written in a declaration, in lower case; empty when it holds
// anything but ASCII (no encoding we know has such a name).
template <class Ch>
std::string NameText(const std::basic_string<Ch>& value)
{
    std::string name;
    for (Ch c : value) {
        const unsigned long code = static_cast<unsigned long>(static_cast<typename std::make_unsigned<Ch>::type>(c));
        if (code == 0 || code > 127)
            return std::string();
        char a = static_cast<char>(code);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        name += a;
    }
    // Blanks around the name are a slip, not a different name.
    const std::size_t first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
}

// Code page for an encoding name; 0 for UTF-8 and for names we do not know, which
// are then read as UTF-8.
unsigned CodePageOfName(const std::string& name)
{
    static const struct {
        const char* name;
        unsigned codePage;
    } kNames[] = {
        {"gb2312", 936},       {"gbk", 936},           {"gb18030", 936},       {"cp936", 936},
        {"ms936", 936},        {"windows-936", 936},   {"x-gbk", 936},         {"euc-cn", 936},
        {"csgb2312", 936},     {"big5", 950},          {"shift_jis", 932},     {"windows-31j", 932},
        {"euc-kr", 949},       {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252},
        {"iso-8859-1", 28591}, {"latin1", 28591},      {"us-ascii", 20127},    {"ascii", 20127},
    };
    for (const auto& entry : kNames)
        if (name == entry.name)
            return IsValidCodePage(entry.codePage) ? entry.codePage : 0;
    return 0;
}

bool IsStartOfText(unsigned char c)
{
    return c == '<' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "U+0E01 (character 12)": the first character of `text` that `codePage` cannot carry.
std::wstring FirstUnencodable(const std::wstring& text, unsigned codePage)
{
    std::string ignored;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF)
            length = 2;
        const std::wstring one = text.substr(i, length);
        if (!WideToBytes(one, codePage, true, ignored)) {
            unsigned long code = text[i];
            if (length == 2)
                code = 0x10000 + ((text[i] - 0xD800UL) << 10) + (text[i + 1] - 0xDC00UL);
            wchar_t description[64];
            swprintf(description, sizeof description / sizeof description[0], L"U+%04lX (character %lu)", code,
                     static_cast<unsigned long>(i + 1));
            return description;
        }
        i += length;
    }
    return L"a character";
}

} // namespace

template <class Ch>
OvXmlFileEncoding OvXmlFileEncoding::Declared(const Ch* text, std::size_t size)
{
    OvXmlFileEncoding encoding;
    std::vector<typename OvXmlMarkupScanner<Ch>::Attribute> attributes;
    if (!OvXmlMarkupScanner<Ch>(text, size).LeadingDeclaration(attributes))
        return encoding;
    for (const auto& attribute : attributes) {
        // The parser keeps attribute names as written; the first "encoding" in any
        // letter case is the one meant.
        if (NameText(attribute.name) != "encoding")
            continue;
        const unsigned codePage = CodePageOfName(NameText(attribute.value));
        if (codePage != 0) {
            encoding.form_ = Form::kCodePage;
            encoding.codePage_ = codePage;
        }
        break;
    }
    return encoding;
}

OvXmlFileEncoding OvXmlFileEncoding::OfBytes(const std::string& bytes, std::size_t& start)
{
    OvXmlFileEncoding encoding;
    start = 0;
    auto begins = [&](const char* mark, std::size_t size) { return bytes.compare(0, size, mark, size) == 0; };
    if (begins("\xEF\xBB\xBF", 3)) {
        encoding.byteOrderMark_ = true;
        start = 3;
    } else if (begins("\xFF\xFE", 2)) {
        encoding.form_ = Form::kUtf16Le;
        encoding.byteOrderMark_ = true;
        start = 2;
    } else if (begins("\xFE\xFF", 2)) {
        encoding.form_ = Form::kUtf16Be;
        encoding.byteOrderMark_ = true;
        start = 2;
    } else if (bytes.size() >= 2 && bytes[1] == '\0' && IsStartOfText(static_cast<unsigned char>(bytes[0]))) {
        // Markup or white space in 16-bit units: an 8-bit file cannot hold a NUL there
        // (the parser would stop at it).
        encoding.form_ = Form::kUtf16Le;
    } else if (bytes.size() >= 2 && bytes[0] == '\0' && IsStartOfText(static_cast<unsigned char>(bytes[1]))) {
        encoding.form_ = Form::kUtf16Be;
    } else {
        encoding = Declared(bytes.data(), bytes.size());
    }
    return encoding;
}

OvXmlFileEncoding OvXmlFileEncoding::OfText(const std::wstring& text)
{
    return Declared(text.data(), text.size());
}

std::wstring OvXmlFileEncoding::Decode(const std::string& bytes, std::size_t start) const
{
    std::wstring text;
    switch (form_) {
    case Form::kUtf16Le:
    case Form::kUtf16Be: {
        const bool little = form_ == Form::kUtf16Le;
        text.reserve((bytes.size() - start) / 2);
        for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
            const unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            text += static_cast<wchar_t>(little ? (a | (b << 8)) : ((a << 8) | b));
        }
        break;
    }
    case Form::kUtf8: BytesToWide(bytes.substr(start), CP_UTF8, false, text); break;
    case Form::kCodePage: BytesToWide(bytes.substr(start), codePage_, false, text); break;
    }
    return text;
}

bool OvXmlFileEncoding::Encode(const std::wstring& text, std::string& bytes, std::wstring* failure) const
{
    bytes.clear();
    std::string body;
    switch (form_) {
    case Form::kUtf16Le:
    case Form::kUtf16Be: {
        const bool little = form_ == Form::kUtf16Le;
        body.reserve(2 + 2 * text.size());
        if (byteOrderMark_)
            body = little ? "\xFF\xFE" : "\xFE\xFF";
        for (wchar_t c : text) {
            const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
            body += little ? low : high;
            body += little ? high : low;
        }
        break;
    }
    case Form::kUtf8:
    case Form::kCodePage: {
        const unsigned codePage = form_ == Form::kUtf8 ? CP_UTF8 : codePage_;
        if (!WideToBytes(text, codePage, true, body)) {
            if (failure)
                *failure = FirstUnencodable(text, codePage) + L" has no form in " + Name();
            return false;
        }
        if (byteOrderMark_)
            body.insert(0, "\xEF\xBB\xBF");
        break;
    }
    }
    bytes.swap(body);
    return true;
}

std::wstring OvXmlFileEncoding::Name() const
{
    switch (form_) {
    case Form::kUtf8: return byteOrderMark_ ? L"UTF-8 with a byte-order mark" : L"UTF-8";
    case Form::kUtf16Le: return byteOrderMark_ ? L"UTF-16LE with a byte-order mark" : L"UTF-16LE";
    case Form::kUtf16Be: return byteOrderMark_ ? L"UTF-16BE with a byte-order mark" : L"UTF-16BE";
    case Form::kCodePage: return L"code page " + std::to_wstring(codePage_);
    }
    return std::wstring();
}
