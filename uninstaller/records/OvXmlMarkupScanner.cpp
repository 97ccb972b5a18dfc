#include "OvXmlMarkupScanner.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include <boost/property_tree/detail/rapidxml.hpp>

namespace {

namespace rx = boost::property_tree::detail::rapidxml;

// Character classes as the parser has them; it gives every character above 255
// the class of 255.
typedef rx::internal::lookup_tables<0> ParserTables;
template <class Ch>
std::size_t ClassIndex(Ch c)
{
    typedef typename std::make_unsigned<Ch>::type Unsigned;
    const Unsigned u = static_cast<Unsigned>(c);
    return u > 255 ? 255 : static_cast<std::size_t>(u);
}
template <class Ch>
bool IsBlank(Ch c)
{
    return ParserTables::lookup_whitespace[ClassIndex(c)] != 0;
}
template <class Ch>
bool IsNameChar(Ch c)
{
    return ParserTables::lookup_node_name[ClassIndex(c)] != 0;
}
template <class Ch>
bool IsAttributeNameChar(Ch c)
{
    return ParserTables::lookup_attribute_name[ClassIndex(c)] != 0;
}

} // namespace

template <class Ch>
OvXmlMarkupScanner<Ch>::OvXmlMarkupScanner(const Ch* text, std::size_t size) : text_(text), size_(0)
{
    while (size_ < size && text[size_] != Ch(0))
        ++size_;
}

template <class Ch>
void OvXmlMarkupScanner<Ch>::SkipBlanks(std::size_t& i) const
{
    while (i < size_ && IsBlank(text_[i]))
        ++i;
}

template <class Ch>
void OvXmlMarkupScanner<Ch>::SkipName(std::size_t& i) const
{
    while (i < size_ && IsNameChar(text_[i]))
        ++i;
}

template <class Ch>
bool OvXmlMarkupScanner<Ch>::StartsWith(std::size_t i, const char* word) const
{
    for (std::size_t k = 0; word[k]; ++k)
        if (At(i + k) != static_cast<Ch>(word[k]))
            return false;
    return true;
}

template <class Ch>
bool OvXmlMarkupScanner<Ch>::SkipPast(std::size_t& i, const char* end) const
{
    const std::size_t length = std::strlen(end);
    for (std::size_t j = i; j + length <= size_; ++j) {
        if (text_[j] == static_cast<Ch>(end[0]) && StartsWith(j, end)) {
            i = j + length;
            return true;
        }
    }
    return false;
}

template <class Ch>
bool OvXmlMarkupScanner<Ch>::IsDeclarationAt(std::size_t i) const
{
    auto is = [&](std::size_t j, char lower) { return At(j) == Ch(lower) || At(j) == Ch(lower - 'a' + 'A'); };
    return At(i) == Ch('<') && At(i + 1) == Ch('?') && is(i + 2, 'x') && is(i + 3, 'm') && is(i + 4, 'l')
           && IsBlank(At(i + 5));
}

template <class Ch>
bool OvXmlMarkupScanner<Ch>::ReadAttributes(std::size_t& i, std::vector<Attribute>* attributes) const
{
    while (i < size_ && IsAttributeNameChar(text_[i])) {
        const std::size_t name = i;
        while (i < size_ && IsAttributeNameChar(text_[i]))
            ++i;
        const std::size_t nameEnd = i;
        SkipBlanks(i);
        if (At(i) != Ch('='))
            return false;
        ++i;
        SkipBlanks(i);
        const Ch quote = At(i);
        if (quote != Ch('"') && quote != Ch('\''))
            return false;
        const std::size_t value = ++i;
        while (i < size_ && text_[i] != quote)
            ++i;
        if (i >= size_)
            return false;
        if (attributes)
            attributes->push_back(Attribute{Text(text_ + name, nameEnd - name), Text(text_ + value, i - value)});
        ++i;
        SkipBlanks(i);
    }
    return true;
}

// Where the parser would stop with an error this says no as well (the parse fails
// either way), so no markup it reads can be skipped here: a quote character, for
// one, counts as a quote only where the parser takes it as one.
template <class Ch>
bool OvXmlMarkupScanner<Ch>::DepthWithin(std::size_t maxDepth) const
{
    std::vector<std::pair<std::size_t, std::size_t>> open; // names of the open elements
    std::size_t i = 0;
    while (i < size_) {
        if (text_[i] != Ch('<')) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (At(j) == Ch('/')) {
            // Only a closing tag of the open element is read; anything else ends the parse.
            if (open.empty())
                return false;
            ++j;
            const std::size_t name = j;
            SkipName(j);
            if (j - name != open.back().second || !std::equal(text_ + name, text_ + j, text_ + open.back().first))
                return false;
            SkipBlanks(j);
            if (At(j) != Ch('>'))
                return false;
            open.pop_back();
            i = j + 1;
        } else if (At(j) == Ch('?')) {
            if (IsDeclarationAt(i)) {
                // Read as attributes, so a quoted value may hold "?>".
                j = i + 6;
                SkipBlanks(j);
                if (!ReadAttributes(j, nullptr) || At(j) != Ch('?') || At(j + 1) != Ch('>'))
                    return false;
                i = j + 2;
            } else {
                ++j;
                const std::size_t name = j;
                SkipName(j);
                if (j == name)
                    return false;
                if (!SkipPast(j, "?>"))
                    return false;
                i = j;
            }
        } else if (At(j) == Ch('!')) {
            if (StartsWith(j, "!--")) {
                j += 3;
                if (!SkipPast(j, "-->"))
                    return false;
            } else if (StartsWith(j, "![CDATA[")) {
                j += 8;
                if (!SkipPast(j, "]]>"))
                    return false;
            } else if (StartsWith(j, "!DOCTYPE") && IsBlank(At(j + 8))) {
                j += 9;
                std::size_t brackets = 0;
                for (; j < size_ && !(text_[j] == Ch('>') && brackets == 0); ++j) {
                    if (text_[j] == Ch('['))
                        ++brackets;
                    else if (text_[j] == Ch(']') && brackets > 0)
                        --brackets;
                }
                if (j >= size_)
                    return false;
                ++j;
            } else {
                if (!SkipPast(j, ">"))
                    return false;
            }
            i = j;
        } else {
            const std::size_t name = j;
            SkipName(j);
            if (j == name)
                return false;
            const std::size_t nameSize = j - name;
            SkipBlanks(j);
            if (!ReadAttributes(j, nullptr))
                return false;
            if (At(j) == Ch('>')) {
                open.emplace_back(name, nameSize);
                if (open.size() > maxDepth)
                    return false;
                i = j + 1;
            } else if (At(j) == Ch('/') && At(j + 1) == Ch('>')) {
                i = j + 2;
            } else {
                return false;
            }
        }
    }
    return true;
}

template <class Ch>
bool OvXmlMarkupScanner<Ch>::LeadingDeclaration(std::vector<Attribute>& attributes) const
{
    attributes.clear();
    // The parser passes over a byte-order mark left at the start of a text (a
    // file's own mark is taken off before its bytes are scanned).
    std::size_t i = 0;
    if (sizeof(Ch) > 1 && At(0) == Ch(0xFEFF))
        i = 1;
    for (;;) {
        SkipBlanks(i);
        if (IsDeclarationAt(i)) {
            std::size_t j = i + 6;
            SkipBlanks(j);
            if (ReadAttributes(j, &attributes) && At(j) == Ch('?') && At(j + 1) == Ch('>'))
                return true;
            attributes.clear();
            return false;
        }
        if (StartsWith(i, "<!--")) {
            i += 4;
            if (!SkipPast(i, "-->"))
                return false;
        } else if (StartsWith(i, "<?")) {
            i += 2;
            const std::size_t name = i;
            SkipName(i);
            if (i == name || !SkipPast(i, "?>"))
                return false;
        } else {
            return false;
        }
    }
}

// The member templates are defined in this source file, so a character type other than these two
// would not link.
template class OvXmlMarkupScanner<char>;
template class OvXmlMarkupScanner<wchar_t>;
