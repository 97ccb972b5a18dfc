/*
 * Turns the text of skin attributes into numbers, rectangles, colours, flags and image
 * descriptors. The public parsers assign the caller's variable only once the whole text has been
 * accepted, so a failed parse leaves the earlier value in place. Rectangles and sizes share a
 * comma-list reader built on ParseInt; attribute lists and image descriptors share a pair scanner
 * and differ in the quote character they pass.
 */
#include "SkinValues.h"

#include <cwctype>

namespace SkinValues {

namespace {

std::wstring Trim(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    size_t last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Hands each part between commas to ParseInt, so spaces around a number are fine but an empty part
// fails. The parts must match count exactly: for 4, "1,2,3" fails after the loop and "1,2,3,4,5"
// at the fifth part. On failure values may be partly written, which is why callers pass a local
// array.
bool ParseInts(const std::wstring& text, int* values, int count)
{
    int found = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(L',', start);
        std::wstring part = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        // The count is tested first so that a surplus part never indexes past the array.
        if (found == count || !ParseInt(part, values[found]))
            return false;
        ++found;
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    return found == count;
}

// name=<quote>value<quote> pairs separated by white space; out untouched on failure.
bool ScanPairs(const std::wstring& text, wchar_t quote, std::vector<std::pair<std::wstring, std::wstring>>& out)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && std::iswspace(text[i]))
            ++i;
        if (i == text.size())
            break;
        size_t nameStart = i;
        while (i < text.size() && text[i] != L'=' && !std::iswspace(text[i]))
            ++i;
        std::wstring name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && std::iswspace(text[i]))
            ++i;
        // An empty name means the text had '=' where a name should start.
        if (name.empty() || i >= text.size() || text[i] != L'=')
            return false;
        ++i;
        while (i < text.size() && std::iswspace(text[i]))
            ++i;
        if (i >= text.size() || text[i] != quote)
            return false;
        // There are no escapes: the value runs to the next quote of the same kind. The other kind
        // may appear inside, which lets a single-quoted image descriptor sit within a
        // double-quoted attribute.
        size_t end = text.find(quote, i + 1);
        if (end == std::wstring::npos)
            return false;
        pairs.emplace_back(name, text.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    out = std::move(pairs);
    return true;
}

} // namespace

bool ParseInt(const std::wstring& text, int& out)
{
    std::wstring t = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == L'-' || t[i] == L'+'))
        negative = t[i++] == L'-';
    // Blank text and a lone sign both end up here.
    if (i == t.size())
        return false;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < L'0' || t[i] > L'9')
            return false;
        value = value * 10 + (t[i] - L'0');
        // Testing after each digit keeps value far from overflow; accepted results lie within plus
        // or minus 1,000,000,000 and so fit an int.
        if (value > 1000000000LL)
            return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

bool ParseRect(const std::wstring& text, RECT& out)
{
    int v[4];
    if (!ParseInts(text, v, 4))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ParseSize(const std::wstring& text, SIZE& out)
{
    int v[2];
    if (!ParseInts(text, v, 2))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool ParseColor(const std::wstring& text, DWORD& out)
{
    std::wstring t = Trim(text);
    if (!t.empty() && t[0] == L'#')
        t.erase(0, 1);
    else if (t.size() > 2 && t[0] == L'0' && (t[1] == L'x' || t[1] == L'X'))
        t.erase(0, 2);
    else
        return false;
    if (t.size() != 6 && t.size() != 8)
        return false;
    DWORD value = 0;
    for (wchar_t c : t) {
        int digit = (c >= L'0' && c <= L'9')   ? c - L'0'
                    : (c >= L'a' && c <= L'f') ? c - L'a' + 10
                    : (c >= L'A' && c <= L'F') ? c - L'A' + 10
                                               : -1;
        if (digit < 0)
            return false;
        value = (value << 4) | digit;
    }
    // Six digits carry no alpha and are made opaque: #FF8000 gives 0xFFFF8000. With eight, the
    // first two are the alpha.
    out = t.size() == 6 ? (0xFF000000 | value) : value;
    return true;
}

bool ParseBool(const std::wstring& text, bool& out)
{
    std::wstring t;
    for (wchar_t c : Trim(text))
        t += static_cast<wchar_t>(std::towlower(c));
    if (t == L"true" || t == L"1")
        out = true;
    else if (t == L"false" || t == L"0")
        out = false;
    else
        return false;
    return true;
}

bool ParseAttributeList(const std::wstring& text, std::vector<std::pair<std::wstring, std::wstring>>& out)
{
    return ScanPairs(text, L'"', out);
}

bool ParseImage(const std::wstring& text, ImageDescriptor& out)
{
    std::wstring t = Trim(text);
    ImageDescriptor d;
    // Without '=' the whole trimmed text is the file name, so a bare name may contain spaces.
    if (t.find(L'=') == std::wstring::npos) {
        if (t.empty())
            return false;
        d.file = t;
        out = d;
        return true;
    }
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    if (!ScanPairs(t, L'\'', pairs))
        return false;
    for (const auto& pair : pairs) {
        if (pair.first == L"file")
            d.file = pair.second;
        else if (pair.first == L"source") {
            // One malformed rectangle rejects the whole descriptor; d is a local, so out is not
            // half filled.
            if (!(d.hasSource = ParseRect(pair.second, d.source)))
                return false;
        } else if (pair.first == L"dest") {
            if (!(d.hasDest = ParseRect(pair.second, d.dest)))
                return false;
        }
        // Other keys (corner, fade, ...) are accepted and not used.
    }
    if (d.file.empty())
        return false;
    out = d;
    return true;
}

// COLORREF keeps red in the low byte, so the channels change order and the alpha is dropped:
// 0xFFFF8000 becomes 0x000080FF.
COLORREF ToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

} // namespace SkinValues
