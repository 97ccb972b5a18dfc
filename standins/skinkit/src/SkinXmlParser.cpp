/*
 * Reads a skin document in one pass: the bytes are decoded to UTF-16 once, then a recursive
 * descent moves the cursor at_ through text_ and builds the node tree. The parse methods share
 * that cursor and answer false on failure, which their callers pass straight up while the message
 * waits in error_. ParseDocument resets this state first, so one parser can read several documents
 * in turn, but not at the same time.
 */
#include "SkinXmlParser.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <unordered_set>

namespace {

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Everything above 0x7F is accepted, both halves of a surrogate pair included, so names in other
// scripts need no table.
bool IsNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-'
           || c == L'.' || c == L':' || c > 0x7F;
}

bool Decode(const std::string& bytes, std::wstring& text)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // UTF-16 units take two bytes, so an odd length means the last one is cut.
        if (bytes.size() % 2 != 0)
            return false;
        text.assign((bytes.size() - 2) / 2, L'\0');
        if (!text.empty())
            std::memcpy(&text[0], bytes.data() + 2, bytes.size() - 2);
        return true;
    }
    size_t skip = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int length = static_cast<int>(bytes.size() - skip);
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here; ParseDocument
    // then reports the missing root element.
    if (length == 0) {
        text.clear();
        return true;
    }
    // This call only measures. MB_ERR_INVALID_CHARS makes malformed bytes fail here instead of
    // being silently replaced.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data() + skip, length, nullptr, 0);
    if (n <= 0)
        return false;
    text.assign(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data() + skip, length, &text[0], n);
    return true;
}

} // namespace

std::unique_ptr<SkinXmlNode> SkinXmlParser::Parse(const std::string& bytes, std::wstring& error)
{
    try {
        return ParseDocument(bytes, error);
    } catch (const std::bad_alloc&) {
        // Unwinding has already freed the partly built tree. clear alone would keep the buffer, so
        // shrink_to_fit asks for its release before the message needs memory.
        text_.clear();
        text_.shrink_to_fit();
        error = L"there is not enough memory to read the document";
        return nullptr;
    }
}

std::unique_ptr<SkinXmlNode> SkinXmlParser::ParseDocument(const std::string& bytes, std::wstring& error)
{
    at_ = 0;
    elements_ = 0;
    error_.clear();
    if (!Decode(bytes, text_)) {
        error = L"the document is neither UTF-8 nor UTF-16 text";
        return nullptr;
    }
    auto root = std::make_unique<SkinXmlNode>();
    bool ok = SkipMisc();
    if (ok && (at_ >= text_.size() || text_[at_] != L'<'))
        ok = Fail(L"no root element");
    if (ok)
        ok = ParseElement(*root, 1);
    if (ok)
        ok = SkipMisc();
    // Comments and the like have been skipped, so whatever is left, such as a second root, is an
    // error.
    if (ok && at_ < text_.size())
        ok = Fail(L"text after the root element");
    if (!ok) {
        error = error_;
        return nullptr;
    }
    return root;
}

bool SkinXmlParser::Fail(const std::wstring& what)
{
    if (error_.empty()) {
        size_t line = 1;
        for (size_t i = 0; i < at_ && i < text_.size(); ++i)
            line += text_[i] == L'\n';
        error_ = what + L" (line " + std::to_wstring(line) + L")";
    }
    return false;
}

// compare throws when at_ lies beyond the end of the text, so each method must leave the cursor at
// most at the end, where nothing matches.
bool SkinXmlParser::StartsWith(const wchar_t* text) const
{
    return text_.compare(at_, wcslen(text), text) == 0;
}

void SkinXmlParser::SkipSpace()
{
    while (at_ < text_.size() && IsSpace(text_[at_]))
        ++at_;
}

// Declarations, processing instructions, comments and white space between elements.
bool SkinXmlParser::SkipMisc()
{
    for (;;) {
        SkipSpace();
        bool skipped = false;
        if (!SkipMarkup(skipped))
            return false;
        if (!skipped && StartsWith(L"<!DOCTYPE")) {
            size_t end = text_.find(L'>', at_);
            if (end == std::wstring::npos)
                return Fail(L"unterminated document type");
            at_ = end + 1;
            skipped = true;
        }
        // Nothing was skipped in this round, so the cursor is on an element, stray text or the
        // end; the caller decides which is allowed.
        if (!skipped)
            return true;
    }
}

bool SkinXmlParser::SkipMarkup(bool& skipped)
{
    struct Markup {
        const wchar_t* start;
        const wchar_t* end;
        const wchar_t* what;
    };
    static const Markup kinds[] = {
        {L"<?", L"?>", L"unterminated processing instruction"},
        {L"<!--", L"-->", L"unterminated comment"},
        {L"<![CDATA[", L"]]>", L"unterminated CDATA"},
    };
    skipped = false;
    for (const Markup& kind : kinds) {
        if (!StartsWith(kind.start))
            continue;
        // The search begins behind the opening mark so that the mark's own characters cannot close
        // it: in "<!-->" the dashes would otherwise count twice.
        size_t end = text_.find(kind.end, at_ + wcslen(kind.start));
        if (end == std::wstring::npos)
            return Fail(kind.what);
        at_ = end + wcslen(kind.end);
        skipped = true;
        return true;
    }
    return true;
}

bool SkinXmlParser::ParseName(std::wstring& name)
{
    size_t start = at_;
    while (at_ < text_.size() && IsNameChar(text_[at_]))
        ++at_;
    if (at_ == start)
        return Fail(L"a name was expected");
    name = text_.substr(start, at_ - start);
    return true;
}

// Entered with the cursor on '&'; on success the cursor is behind the ';' and the character has
// been appended to out.
bool SkinXmlParser::ParseReference(std::wstring& out)
{
    size_t end = text_.find(L';', at_);
    // At most 11 characters may stand between '&' and ';', so a stray '&' does not swallow the
    // text up to some distant semicolon.
    if (end == std::wstring::npos || end - at_ > 12)
        return Fail(L"a bad '&' reference");
    std::wstring name = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    if (name == L"lt")
        out += L'<';
    else if (name == L"gt")
        out += L'>';
    else if (name == L"amp")
        out += L'&';
    else if (name == L"quot")
        out += L'"';
    else if (name == L"apos")
        out += L'\'';
    else if (name.size() >= 2 && name[0] == L'#') {
        bool hex = name[1] == L'x';
        std::wstring digits = name.substr(hex ? 2 : 1);
        // Eight digits reach FFFFFFFF at most, so code cannot wrap round and slip past the range
        // check below.
        if (digits.empty() || digits.size() > 8)
            return Fail(L"a bad character reference");
        unsigned long code = 0;
        for (wchar_t c : digits) {
            int v = (c >= L'0' && c <= L'9')        ? c - L'0'
                    : hex && c >= L'a' && c <= L'f' ? c - L'a' + 10
                    : hex && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                    : -1;
            if (v < 0)
                return Fail(L"a bad character reference");
            code = code * (hex ? 16 : 10) + v;
        }
        // Zero, values above the Unicode range and lone surrogates are not characters.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return Fail(L"a bad character reference");
        if (code >= 0x10000) {
            // Characters beyond 0xFFFF become a surrogate pair: 0x1F600 leaves 0xF600, whose upper
            // bits give 0xD83D and lower ten bits 0xDE00.
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    } else {
        return Fail(L"an unknown entity &" + name + L";");
    }
    return true;
}

bool SkinXmlParser::ParseAttributeValue(std::wstring& value)
{
    if (at_ >= text_.size() || (text_[at_] != L'"' && text_[at_] != L'\''))
        return Fail(L"an attribute value in quotes was expected");
    wchar_t quote = text_[at_++];
    value.clear();
    while (at_ < text_.size() && text_[at_] != quote) {
        wchar_t c = text_[at_];
        // A literal '<' has to be written as a reference; ParseReference appends it to value
        // without passing this test.
        if (c == L'<')
            return Fail(L"'<' inside an attribute value");
        if (c == L'&') {
            if (!ParseReference(value))
                return false;
        } else {
            value += c;
            ++at_;
        }
    }
    if (at_ >= text_.size())
        return Fail(L"unterminated attribute value");
    ++at_;
    return true;
}

// Entered with the cursor on '<' and left, on success, just behind the element's last '>'. It
// fills a node the caller owns and calls itself for each child.
bool SkinXmlParser::ParseElement(SkinXmlNode& node, int depth)
{
    // Each level takes stack space, so the limit bounds the recursion. The root has depth 1: 200
    // levels pass and the 201st fails.
    if (depth > kMaxDepth)
        return Fail(L"elements nested too deeply");
    // The counter runs over the whole document, not over one parent.
    if (++elements_ > kMaxElements)
        return Fail(L"more than " + std::to_wstring(kMaxElements) + L" elements");
    ++at_; // '<'
    if (!ParseName(node.name))
        return false;
    // Names seen in this element: each new one is looked up once, so thousands of
    // attributes cost no more than reading them.
    std::unordered_set<std::wstring> names;
    for (;;) {
        size_t before = at_;
        SkipSpace();
        if (at_ >= text_.size())
            return Fail(L"unterminated element <" + node.name + L">");
        if (StartsWith(L"/>")) {
            at_ += 2;
            return true;
        }
        if (text_[at_] == L'>') {
            ++at_;
            break;
        }
        // Only an attribute needs white space before it, so "<a/>" and "<a>" were dealt with
        // above; a="1"b="2" fails here at b.
        if (at_ == before)
            return Fail(L"white space was expected in <" + node.name + L">");
        std::wstring name, value;
        if (!ParseName(name))
            return false;
        SkipSpace();
        if (at_ >= text_.size() || text_[at_] != L'=')
            return Fail(L"'=' was expected after " + name);
        ++at_;
        SkipSpace();
        if (!ParseAttributeValue(value))
            return false;
        if (!names.insert(name).second)
            return Fail(L"the attribute " + name + L" is given twice");
        // The new name is already counted, so 1000 attributes pass and the next one fails.
        if (names.size() > kMaxAttributes)
            return Fail(L"more than " + std::to_wstring(kMaxAttributes) + L" attributes in <" + node.name + L">");
        node.attributes.emplace_back(name, value);
    }
    // Content: child elements, text (dropped), comments, CDATA, then the end tag.
    for (;;) {
        if (at_ >= text_.size())
            return Fail(L"<" + node.name + L"> is never closed");
        // Tested before the child branch, which would take "</" for a start tag and find no name.
        if (StartsWith(L"</")) {
            at_ += 2;
            std::wstring name;
            if (!ParseName(name))
                return false;
            if (name != node.name)
                return Fail(L"</" + name + L"> closes <" + node.name + L">");
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] != L'>')
                return Fail(L"'>' was expected");
            ++at_;
            return true;
        }
        bool skipped = false;
        // Comments, instructions and CDATA also begin with '<', so they must be passed over before
        // a child is assumed.
        if (!SkipMarkup(skipped))
            return false;
        if (skipped) {
            continue;
        } else if (text_[at_] == L'<') {
            // The child belongs to its parent before it is parsed, so a failure further down frees
            // it along with the root.
            node.children.push_back(std::make_unique<SkinXmlNode>());
            if (!ParseElement(*node.children.back(), depth + 1))
                return false;
        } else if (text_[at_] == L'&') {
            // Text is dropped, yet a reference inside it must still be valid: an unknown entity
            // fails the document.
            std::wstring ignored;
            if (!ParseReference(ignored))
                return false;
        } else {
            ++at_;
        }
    }
}
