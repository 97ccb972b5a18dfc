/*
 * Holds an XML file as a tree of nodes whose texts stay escaped as written, lets callers walk and
 * edit it through one movable position, and writes it back in its own encoding. Load decodes the
 * bytes; Parse checks the depth, runs the parser and copies its result into the tree. Save turns
 * the tree into text through GetDoc, encodes it and replaces the file. The position is a stack of
 * entered elements plus the indexes of a current element and one of its children. Changes to the
 * tree raise the revision, which makes places taken earlier by GetPos unusable.
 */
#include "OvXmlDocument.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <exception>
#include <utility>

#include <boost/property_tree/detail/rapidxml.hpp>

#include "OvXmlMarkupScanner.h"
#include "RecordFileText.h"

namespace rx = boost::property_tree::detail::rapidxml;

// One piece of the document, owned by its parent's list of children. An element's text lies in
// child nodes of kind kData or kCData, and writing does not look at the element's own value.
// kDocument is only the root that holds the top-level nodes.
struct OvXmlDocument::Node {
    enum Kind { kDocument, kElement, kData, kCData, kComment, kDeclaration, kDoctype, kPi };
    explicit Node(Kind k) : kind(k) {}
    Kind kind;
    std::wstring name;
    std::wstring value; // texts exactly as written in the file (escaped)
    struct Attribute {
        std::wstring name;
        std::wstring value; // as written
        wchar_t quote;
    };
    std::vector<Attribute> attributes;
    std::vector<std::unique_ptr<Node>> children;
    // An element without children is written "<name/>" when set, else with an end
    // tag: as it was read, also once its last child was removed.
    bool selfClosing = true;
};

namespace {

typedef OvXmlDocument::Node Node;
const std::size_t kNone = static_cast<std::size_t>(-1);
// Records nest three levels deep. The parser recurses once per level, so a file
// nested far deeper is refused before it can exhaust the stack.
const std::size_t kMaxDepth = 256;
// DecodeText looks for a reference's ';' at most this far after its '&': bodies
// ("amp", "#x4e2d") of up to 11 characters, room for a few leading zeros.
const std::size_t kReferenceWindow = 12;

// The parser is told not to terminate strings, so a name or value runs on into the rest of the
// buffer and needs its size.
std::wstring Text(const wchar_t* text, std::size_t size)
{
    return std::wstring(text, size);
}

// Whether the start tag of `element` ends in "/>". The parser's buffer stays as
// read (a closing quote follows each attribute value) and ends in a NUL.
bool WrittenSelfClosing(const rx::xml_node<wchar_t>* element)
{
    const wchar_t* at = element->name() + element->name_size();
    // For a tag ending in b="c" /> the pointer starts just after c, steps over the closing quote
    // here and over the blank below, and then stands on the '/'.
    if (const rx::xml_attribute<wchar_t>* last = element->last_attribute())
        at = last->value() + last->value_size() + 1;
    while (*at == L' ' || *at == L'\t' || *at == L'\r' || *at == L'\n')
        ++at;
    return *at == L'/';
}

// Copies the children of one node and, by recursion, theirs, because the parser's nodes and buffer
// end with Parse. The depth check in Parse bounds the recursion.
void CopyNodes(const rx::xml_node<wchar_t>* from, Node& to)
{
    for (const rx::xml_node<wchar_t>* child = from->first_node(); child; child = child->next_sibling()) {
        std::unique_ptr<Node> node;
        switch (child->type()) {
        case rx::node_element: node.reset(new Node(Node::kElement)); break;
        case rx::node_data: node.reset(new Node(Node::kData)); break;
        case rx::node_cdata: node.reset(new Node(Node::kCData)); break;
        case rx::node_comment: node.reset(new Node(Node::kComment)); break;
        case rx::node_declaration: node.reset(new Node(Node::kDeclaration)); break;
        case rx::node_doctype: node.reset(new Node(Node::kDoctype)); break;
        case rx::node_pi: node.reset(new Node(Node::kPi)); break;
        default: continue;
        }
        node->name = Text(child->name(), child->name_size());
        node->value = Text(child->value(), child->value_size());
        for (const rx::xml_attribute<wchar_t>* a = child->first_attribute(); a; a = a->next_attribute()) {
            // The buffer is left unterminated, so the closing quote follows the value.
            const wchar_t quote = a->value()[a->value_size()] == L'\'' ? L'\'' : L'"';
            node->attributes.push_back(
                Node::Attribute{Text(a->name(), a->name_size()), Text(a->value(), a->value_size()), quote});
        }
        if (node->kind == Node::kElement) {
            CopyNodes(child, *node);
            // The children have to be copied first: an element that has some is not marked
            // self-closing, and so keeps its end tag after they are removed.
            node->selfClosing = node->children.empty() && WrittenSelfClosing(child);
        }
        to.children.push_back(std::move(node));
    }
}

void WriteAttributes(const Node& node, std::wstring& out)
{
    for (const auto& attribute : node.attributes) {
        out += L' ';
        out += attribute.name;
        out += L'=';
        out += attribute.quote;
        out += attribute.value;
        out += attribute.quote;
    }
}

void WriteNode(const Node& node, std::wstring& out)
{
    switch (node.kind) {
    case Node::kElement:
        out += L'<';
        out += node.name;
        WriteAttributes(node, out);
        if (node.children.empty() && node.selfClosing) {
            out += L"/>";
        } else {
            out += L'>';
            for (const auto& child : node.children)
                WriteNode(*child, out);
            out += L"</";
            out += node.name;
            out += L'>';
        }
        break;
    case Node::kData: out += node.value; break;
    case Node::kCData: out += L"<![CDATA[" + node.value + L"]]>"; break;
    case Node::kComment: out += L"<!--" + node.value + L"-->"; break;
    case Node::kDeclaration:
        out += L"<?xml";
        WriteAttributes(node, out);
        out += L"?>";
        break;
    case Node::kDoctype: out += L"<!DOCTYPE " + node.value + L">"; break;
    case Node::kPi:
        out += L"<?" + node.name;
        if (!node.value.empty())
            out += L" " + node.value;
        out += L"?>";
        break;
    case Node::kDocument: break;
    }
}

std::wstring EscapeAttribute(const std::wstring& value)
{
    // The '&' must be escaped before the quotes; the other way round, the '&' of &quot; would be
    // escaped too. The value a"b&c becomes a"b&amp;c here and a&quot;b&amp;c below.
    std::wstring out = OvXmlDocument::EncodeText(value);
    std::wstring quoted;
    for (wchar_t c : out) {
        if (c == L'"')
            quoted += L"&quot;";
        else
            quoted += c;
    }
    return quoted;
}

void AppendCodePoint(std::uint32_t code, std::wstring& out)
{
    // wchar_t holds 16 bits on Windows, so a code point from 0x10000 up needs a surrogate pair:
    // 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<wchar_t>(code);
    }
}

// The code point of a character reference body ("#65", "#x41") of `size`
// characters; 0 when invalid.
std::uint32_t ReferenceCode(const wchar_t* body, std::size_t size)
{
    if (size < 2 || body[0] != L'#')
        return 0;
    const bool hex = body[1] == L'x' || body[1] == L'X';
    std::size_t i = hex ? 2 : 1;
    if (i >= size)
        return 0;
    std::uint32_t code = 0;
    for (; i < size; ++i) {
        const wchar_t c = body[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (hex && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (hex && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            return 0;
        code = code * (hex ? 16 : 10) + digit;
        // Checked after each digit, so that a long run of digits cannot overflow code; the largest
        // value it can reach is 0x10FFFFF.
        if (code > 0x10FFFF)
            return 0;
    }
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;
    return code;
}

// The character a predefined entity body of `size` characters stands for; 0 when
// it is none.
wchar_t EntityChar(const wchar_t* body, std::size_t size)
{
    auto is = [&](const wchar_t* name) { return std::wmemcmp(body, name, size) == 0; };
    switch (size) {
    case 2: return is(L"lt") ? L'<' : is(L"gt") ? L'>' : 0;
    case 3: return is(L"amp") ? L'&' : 0;
    case 4: return is(L"quot") ? L'"' : is(L"apos") ? L'\'' : 0;
    default: return 0;
    }
}

} // namespace

OvXmlDocument::OvXmlDocument() : root_(new Node(Node::kDocument)), lineEnd_(L"\r\n")
{
    ResetPos();
}

OvXmlDocument::~OvXmlDocument() = default;

bool OvXmlDocument::Load(const std::wstring& path)
{
    // Setting the default first means that a file that cannot be read does not keep the encoding
    // of an earlier one; parsing an empty text likewise clears the old tree.
    encoding_ = OvXmlFileEncoding();
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        Parse(std::wstring());
        return false;
    }
    std::size_t start = 0;
    encoding_ = OvXmlFileEncoding::OfBytes(bytes, start);
    return Parse(encoding_.Decode(bytes, start));
}

bool OvXmlDocument::SetDoc(const std::wstring& text)
{
    encoding_ = OvXmlFileEncoding::OfText(text);
    return Parse(text);
}

bool OvXmlDocument::Parse(const std::wstring& text)
{
    // The tree is emptied before the text is looked at, so a refused text leaves an empty
    // document. ResetPos must follow, because the position holds a plain pointer to the old root.
    root_.reset(new Node(Node::kDocument));
    ++revision_;
    ResetPos();
    // Keep the file's own line ends between top-level nodes.
    const std::size_t newline = text.find(L'\n');
    lineEnd_ = (newline == std::wstring::npos || (newline > 0 && text[newline - 1] == L'\r')) ? L"\r\n" : L"\n";
    if (text.empty() || !OvXmlMarkupScanner<wchar_t>(text.data(), text.size()).DepthWithin(kMaxDepth))
        return false;
    // The parser works on a writable buffer that must end in a NUL and outlive the parsed nodes,
    // which point into it.
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.push_back(L'\0');
    try {
        // The parser's document carries a large memory pool: keep it off the stack.
        std::unique_ptr<rx::xml_document<wchar_t>> parsed(new rx::xml_document<wchar_t>());
        // Texts stay exactly as written (references and all): this class decodes on
        // reading, and Save writes back what was read.
        const int flags = rx::parse_no_entity_translation | rx::parse_no_string_terminators | rx::parse_declaration_node
                          | rx::parse_comment_nodes | rx::parse_doctype_node | rx::parse_pi_nodes
                          | rx::parse_validate_closing_tags;
        parsed->parse<flags>(buffer.data());
        CopyNodes(parsed.get(), *root_);
    } catch (const std::exception&) {
        root_.reset(new Node(Node::kDocument));
        ResetPos();
        return false;
    }
    return true;
}

std::wstring OvXmlDocument::GetDoc() const
{
    std::wstring out;
    for (const auto& node : root_->children) {
        WriteNode(*node, out);
        out += lineEnd_;
    }
    return out;
}

bool OvXmlDocument::Save(const std::wstring& path, std::wstring* failure) const
{
    std::string bytes;
    // The whole text is encoded before the file is touched, so a failure here leaves the file as
    // it was.
    if (!encoding_.Encode(GetDoc(), bytes, failure))
        return false;
    if (!ReplaceFileBytes(path, bytes)) {
        // Read at once, before building the message can call something that changes it.
        const DWORD error = GetLastError();
        if (failure)
            *failure = L"the file cannot be written, error " + std::to_wstring(error);
        return false;
    }
    return true;
}

std::wstring OvXmlDocument::EncodingName() const
{
    return encoding_.Name();
}

void OvXmlDocument::ResetPos()
{
    levels_.assign(1, Level{root_.get(), kNone});
    current_ = kNone;
    child_ = kNone;
}

OvXmlDocument::Position OvXmlDocument::GetPos() const
{
    Position position;
    position.levels_ = levels_;
    position.current_ = current_;
    position.child_ = child_;
    position.revision_ = revision_;
    return position;
}

bool OvXmlDocument::SetPos(const Position& position)
{
    // A place taken before a change may name nodes that moved or are gone.
    if (position.revision_ != revision_ || position.levels_.empty())
        return false;
    levels_ = position.levels_;
    current_ = position.current_;
    child_ = position.child_;
    return true;
}

OvXmlDocument::Node* OvXmlDocument::Parent() const
{
    // levels_ is never empty: ResetPos puts the root there, OutOfElem does not remove it, and
    // SetPos refuses a place without levels.
    return levels_.back().parent;
}

OvXmlDocument::Node* OvXmlDocument::Current() const
{
    return current_ == kNone ? nullptr : Parent()->children[current_].get();
}

OvXmlDocument::Node* OvXmlDocument::Child() const
{
    Node* current = Current();
    return (current && child_ != kNone) ? current->children[child_].get() : nullptr;
}

namespace {

// Indexes count all nodes of the parent, texts and comments included. Among a text, an element, a
// comment and an element, the search after index 1 gives 3. An empty name matches every element.
std::size_t NextElement(const Node& parent, std::size_t after, const std::wstring& name)
{
    for (std::size_t i = after == kNone ? 0 : after + 1; i < parent.children.size(); ++i) {
        const Node& node = *parent.children[i];
        if (node.kind == Node::kElement && (name.empty() || node.name == name))
            return i;
    }
    return kNone;
}

} // namespace

// Looks among the siblings after the current element and, when none fits, leaves the position
// alone, so a loop of calls ends on the last match.
bool OvXmlDocument::FindElem(const std::wstring& name)
{
    const std::size_t found = NextElement(*Parent(), current_, name);
    if (found == kNone)
        return false;
    current_ = found;
    child_ = kNone;
    return true;
}

bool OvXmlDocument::IntoElem()
{
    Node* current = Current();
    if (!current)
        return false;
    // The index is kept so that OutOfElem can make this element current again. The chosen child
    // becomes current; with none chosen, FindElem starts at the first child and AddElem appends.
    levels_.push_back(Level{current, current_});
    current_ = child_;
    child_ = kNone;
    return true;
}

bool OvXmlDocument::OutOfElem()
{
    if (levels_.size() <= 1)
        return false;
    const Level left = levels_.back();
    levels_.pop_back();
    // The element that was current inside becomes the chosen child, so FindChildElem goes on with
    // the one after it.
    child_ = current_;
    current_ = left.index;
    return true;
}

bool OvXmlDocument::FindChildElem(const std::wstring& name)
{
    // With no current element this moves to the first one of the level, and stays there even if no
    // child is found.
    if (!Current() && !FindElem())
        return false;
    const std::size_t found = NextElement(*Current(), child_, name);
    if (found == kNone)
        return false;
    child_ = found;
    return true;
}

std::wstring OvXmlDocument::GetTagName() const
{
    Node* current = Current();
    return current ? current->name : std::wstring();
}

std::wstring OvXmlDocument::GetChildTagName() const
{
    Node* child = Child();
    return child ? child->name : std::wstring();
}

std::wstring OvXmlDocument::GetChildData() const
{
    std::wstring text;
    if (Node* child = Child()) {
        // Joins the text pieces directly inside the child and passes over deeper elements. CDATA
        // is taken as it stands, since references have no meaning there.
        for (const auto& piece : child->children) {
            if (piece->kind == Node::kData)
                text += DecodeText(piece->value);
            else if (piece->kind == Node::kCData)
                text += piece->value;
        }
    }
    return text;
}

std::wstring OvXmlDocument::GetAttrib(const std::wstring& name) const
{
    if (Node* current = Current()) {
        for (const auto& attribute : current->attributes)
            if (attribute.name == name)
                return DecodeText(attribute.value);
    }
    return std::wstring();
}

// Adds after the current element, or at the end of the level when there is none, and makes the new
// element current, so repeated calls keep their order. The data is escaped here, but the name is
// written as given, so the caller has to escape it.
bool OvXmlDocument::AddElem(const std::wstring& name, const std::wstring& data)
{
    if (name.empty())
        return false;
    std::unique_ptr<Node> node(new Node(Node::kElement));
    node->name = name;
    if (!data.empty()) {
        std::unique_ptr<Node> text(new Node(Node::kData));
        text->value = EncodeText(data);
        node->children.push_back(std::move(text));
    }
    auto& siblings = Parent()->children;
    const std::size_t at = current_ == kNone ? siblings.size() : current_ + 1;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
    // Indexes after the new node have shifted, so earlier places are outdated. The stacked levels
    // stay right: nodes are held by pointer, and only the innermost level's children changed.
    ++revision_;
    current_ = at;
    child_ = kNone;
    return true;
}

bool OvXmlDocument::SetAttrib(const std::wstring& name, const std::wstring& value)
{
    Node* current = Current();
    if (!current || name.empty())
        return false;
    const std::wstring escaped = EscapeAttribute(value);
    ++revision_;
    for (auto& attribute : current->attributes) {
        if (attribute.name == name) {
            // Escaped for double quotes; one written in single quotes may hold '"'.
            attribute.value = escaped;
            attribute.quote = L'"';
            return true;
        }
    }
    current->attributes.push_back(Node::Attribute{name, escaped, L'"'});
    return true;
}

bool OvXmlDocument::RemoveElem()
{
    if (!Current())
        return false;
    auto& siblings = Parent()->children;
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current_));
    ++revision_;
    // Goes back to the element before, so that the next FindElem finds the one that followed. With
    // an element, a text and two more elements, removing index 2 makes 0 current, and the search
    // from there finds the last element, now at 2. Removing the first element leaves none current,
    // and AddElem would then append at the end of the level.
    std::size_t previous = kNone;
    for (std::size_t i = 0; i < current_; ++i)
        if (siblings[i]->kind == Node::kElement)
            previous = i;
    current_ = previous;
    child_ = kNone;
    return true;
}

bool OvXmlDocument::SetElemName(const std::wstring& name)
{
    Node* current = Current();
    if (!current || name.empty())
        return false;
    // Start and end tag are both written from this name, so they stay matched. It is stored as
    // given, without escaping.
    current->name = name;
    ++revision_;
    return true;
}

std::wstring OvXmlDocument::EncodeText(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::wstring OvXmlDocument::DecodeText(const std::wstring& text)
{
    if (text.find(L'&') == std::wstring::npos)
        return text;
    // Undoes one level of escaping in a single pass, and what was decoded is not looked at again:
    // &amp;lt; gives &lt;, and only a second call gives '<'.
    std::wstring out;
    out.reserve(text.size());
    const wchar_t* t = text.data();
    std::size_t i = 0;
    while (i < text.size()) {
        if (t[i] != L'&') {
            // The run up to the next '&' in one go.
            const std::size_t next = std::min(text.find(L'&', i), text.size());
            out.append(t + i, next - i);
            i = next;
            continue;
        }
        // A reference fits in the few characters after '&': looking further for its
        // ';' would make a text of many '&' cost the square of its length. No body
        // holds a '&', so the look also ends at the next one.
        const std::size_t window = std::min(text.size(), i + 1 + kReferenceWindow);
        const std::size_t semicolon = static_cast<std::size_t>(
            std::find_if(t + i + 1, t + window, [](wchar_t c) { return c == L';' || c == L'&'; }) - t);
        const std::size_t size = semicolon - i - 1;
        std::uint32_t code = 0;
        // For &amp; the ';' is at i + 4 and size is 3. A reference cut short by another '&', by
        // the window or by the end of the text leaves code at 0.
        if (semicolon < window && t[semicolon] == L';')
            code = t[i + 1] == L'#' ? ReferenceCode(t + i + 1, size) : EntityChar(t + i + 1, size);
        if (code != 0) {
            AppendCodePoint(code, out);
            i = semicolon + 1;
        } else {
            // Not a known reference: only the '&' is copied, and the characters after it go
            // through the loop as ordinary text.
            out += L'&';
            ++i;
        }
    }
    return out;
}
