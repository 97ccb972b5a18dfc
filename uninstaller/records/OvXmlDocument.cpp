#include "OvXmlDocument.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <exception>
#include <utility>

#include <boost/property_tree/detail/rapidxml.hpp>

#include "RecordFileText.h"

namespace rx = boost::property_tree::detail::rapidxml;

struct OvXmlDocument::Node {
  enum Kind { kDocument, kElement, kData, kCData, kComment, kDeclaration, kDoctype, kPi };
  explicit Node(Kind k) : kind(k) {}
  Kind kind;
  std::wstring name;
  std::wstring value;  // texts exactly as written in the file (escaped)
  struct Attribute {
    std::wstring name;
    std::wstring value;  // as written
    wchar_t quote;
  };
  std::vector<Attribute> attributes;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

typedef OvXmlDocument::Node Node;
const std::size_t kNone = static_cast<std::size_t>(-1);
// Records nest three levels deep. The parser recurses once per level, so a file
// nested far deeper is refused before it can exhaust the stack.
const std::size_t kMaxDepth = 256;

// Character classes as the parser has them; it gives every character above 255
// the class of 255.
typedef rx::internal::lookup_tables<0> ParserTables;
std::size_t ClassIndex(wchar_t c) { return c > 255 ? 255 : static_cast<std::size_t>(c); }
bool IsBlank(wchar_t c) { return ParserTables::lookup_whitespace[ClassIndex(c)] != 0; }
bool IsNameChar(wchar_t c) { return ParserTables::lookup_node_name[ClassIndex(c)] != 0; }
bool IsAttributeNameChar(wchar_t c) { return ParserTables::lookup_attribute_name[ClassIndex(c)] != 0; }

// Walks the text the way the parser reads it, to bound the element depth it would
// reach. Where the parser would stop with an error this says no as well (the
// parse fails either way), so no markup it reads can be skipped here: a quote
// character, for one, counts as a quote only where the parser takes it as one.
bool DepthWithinLimit(const std::wstring& text) {
  // The parser reads up to the first NUL.
  const std::size_t n = std::min(text.size(), text.find(L'\0'));
  const wchar_t* t = text.c_str();
  auto at = [&](std::size_t j) { return j < n ? t[j] : L'\0'; };
  auto skipBlanks = [&](std::size_t& j) {
    while (j < n && IsBlank(t[j])) ++j;
  };
  auto skipName = [&](std::size_t& j) {
    while (j < n && IsNameChar(t[j])) ++j;
  };
  // Past the end of `end` after `from`; false when it never comes.
  auto skipPast = [&](std::size_t& j, const wchar_t* end) {
    const std::size_t found = text.find(end, j);
    if (found == std::wstring::npos || found + wcslen(end) > n) return false;
    j = found + wcslen(end);
    return true;
  };
  auto attributes = [&](std::size_t& j) {
    while (j < n && IsAttributeNameChar(t[j])) {
      while (j < n && IsAttributeNameChar(t[j])) ++j;
      skipBlanks(j);
      if (at(j) != L'=') return false;
      ++j;
      skipBlanks(j);
      const wchar_t quote = at(j);
      if (quote != L'"' && quote != L'\'') return false;
      ++j;
      const std::size_t close = text.find(quote, j);
      if (close == std::wstring::npos || close >= n) return false;
      j = close + 1;
      skipBlanks(j);
    }
    return true;
  };
  auto startsWith = [&](std::size_t j, const wchar_t* word) { return text.compare(j, wcslen(word), word) == 0; };

  std::vector<std::pair<std::size_t, std::size_t>> open;  // names of the open elements
  std::size_t i = 0;
  while (i < n) {
    if (t[i] != L'<') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    if (at(j) == L'/') {
      // Only a closing tag of the open element is read; anything else ends the parse.
      if (open.empty()) return false;
      ++j;
      const std::size_t name = j;
      skipName(j);
      if (text.compare(name, j - name, text, open.back().first, open.back().second) != 0) return false;
      skipBlanks(j);
      if (at(j) != L'>') return false;
      open.pop_back();
      i = j + 1;
    } else if (at(j) == L'?') {
      ++j;
      if ((at(j) | 0x20) == L'x' && (at(j + 1) | 0x20) == L'm' && (at(j + 2) | 0x20) == L'l' && IsBlank(at(j + 3))) {
        // A declaration: read as attributes, so a quoted value may hold "?>".
        j += 4;
        skipBlanks(j);
        if (!attributes(j) || at(j) != L'?' || at(j + 1) != L'>') return false;
        i = j + 2;
      } else {
        const std::size_t name = j;
        skipName(j);
        if (j == name) return false;
        if (!skipPast(j, L"?>")) return false;
        i = j;
      }
    } else if (at(j) == L'!') {
      if (startsWith(j, L"!--")) {
        j += 3;
        if (!skipPast(j, L"-->")) return false;
      } else if (startsWith(j, L"![CDATA[")) {
        j += 8;
        if (!skipPast(j, L"]]>")) return false;
      } else if (startsWith(j, L"!DOCTYPE") && IsBlank(at(j + 8))) {
        j += 9;
        std::size_t brackets = 0;
        for (; j < n && !(t[j] == L'>' && brackets == 0); ++j) {
          if (t[j] == L'[') ++brackets;
          else if (t[j] == L']' && brackets > 0) --brackets;
        }
        if (j >= n) return false;
        ++j;
      } else {
        if (!skipPast(j, L">")) return false;
      }
      i = j;
    } else {
      const std::size_t name = j;
      skipName(j);
      if (j == name) return false;
      const std::size_t nameSize = j - name;
      skipBlanks(j);
      if (!attributes(j)) return false;
      if (at(j) == L'>') {
        open.emplace_back(name, nameSize);
        if (open.size() > kMaxDepth) return false;
        i = j + 1;
      } else if (at(j) == L'/' && at(j + 1) == L'>') {
        i = j + 2;
      } else {
        return false;
      }
    }
  }
  return true;
}

std::wstring Text(const wchar_t* text, std::size_t size) { return std::wstring(text, size); }

void CopyNodes(const rx::xml_node<wchar_t>* from, Node& to) {
  for (const rx::xml_node<wchar_t>* child = from->first_node(); child; child = child->next_sibling()) {
    std::unique_ptr<Node> node;
    switch (child->type()) {
      case rx::node_element:
        node.reset(new Node(Node::kElement));
        break;
      case rx::node_data:
        node.reset(new Node(Node::kData));
        break;
      case rx::node_cdata:
        node.reset(new Node(Node::kCData));
        break;
      case rx::node_comment:
        node.reset(new Node(Node::kComment));
        break;
      case rx::node_declaration:
        node.reset(new Node(Node::kDeclaration));
        break;
      case rx::node_doctype:
        node.reset(new Node(Node::kDoctype));
        break;
      case rx::node_pi:
        node.reset(new Node(Node::kPi));
        break;
      default:
        continue;
    }
    node->name = Text(child->name(), child->name_size());
    node->value = Text(child->value(), child->value_size());
    for (const rx::xml_attribute<wchar_t>* a = child->first_attribute(); a; a = a->next_attribute()) {
      // The buffer is left unterminated, so the closing quote follows the value.
      const wchar_t quote = a->value()[a->value_size()] == L'\'' ? L'\'' : L'"';
      node->attributes.push_back(
          Node::Attribute{Text(a->name(), a->name_size()), Text(a->value(), a->value_size()), quote});
    }
    if (node->kind == Node::kElement) CopyNodes(child, *node);
    to.children.push_back(std::move(node));
  }
}

void WriteAttributes(const Node& node, std::wstring& out) {
  for (const auto& attribute : node.attributes) {
    out += L' ';
    out += attribute.name;
    out += L'=';
    out += attribute.quote;
    out += attribute.value;
    out += attribute.quote;
  }
}

void WriteNode(const Node& node, std::wstring& out) {
  switch (node.kind) {
    case Node::kElement:
      out += L'<';
      out += node.name;
      WriteAttributes(node, out);
      if (node.children.empty()) {
        out += L"/>";
      } else {
        out += L'>';
        for (const auto& child : node.children) WriteNode(*child, out);
        out += L"</";
        out += node.name;
        out += L'>';
      }
      break;
    case Node::kData:
      out += node.value;
      break;
    case Node::kCData:
      out += L"<![CDATA[" + node.value + L"]]>";
      break;
    case Node::kComment:
      out += L"<!--" + node.value + L"-->";
      break;
    case Node::kDeclaration:
      out += L"<?xml";
      WriteAttributes(node, out);
      out += L"?>";
      break;
    case Node::kDoctype:
      out += L"<!DOCTYPE " + node.value + L">";
      break;
    case Node::kPi:
      out += L"<?" + node.name;
      if (!node.value.empty()) out += L" " + node.value;
      out += L"?>";
      break;
    case Node::kDocument:
      break;
  }
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The encoding named in an ASCII-compatible declaration; empty when none.
std::string DeclaredEncoding(const std::string& bytes, std::size_t start) {
  if (bytes.compare(start, 5, "<?xml") != 0) return std::string();
  const std::size_t end = bytes.find("?>", start);
  if (end == std::string::npos || end - start > 1024) return std::string();
  const std::string declaration = bytes.substr(start, end - start);
  std::size_t at = declaration.find("encoding");
  if (at == std::string::npos) return std::string();
  at += 8;
  while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t' || declaration[at] == '\r' ||
                                     declaration[at] == '\n' || declaration[at] == '='))
    ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return std::string();
  const std::size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string::npos) return std::string();
  return LowerAscii(declaration.substr(at + 1, close - at - 1));
}

// Code page for an encoding name; 0 for UTF-8 and for names we do not know,
// which are then read as UTF-8, the XML default.
unsigned CodePageOfName(const std::string& name) {
  static const struct {
    const char* name;
    unsigned codePage;
  } kNames[] = {
      {"gb2312", 936},       {"gbk", 936},          {"gb18030", 936},     {"cp936", 936},
      {"ms936", 936},        {"windows-936", 936},  {"x-gbk", 936},       {"euc-cn", 936},
      {"csgb2312", 936},     {"big5", 950},         {"shift_jis", 932},   {"windows-31j", 932},
      {"euc-kr", 949},       {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252},
      {"iso-8859-1", 28591}, {"latin1", 28591},     {"us-ascii", 20127},  {"ascii", 20127},
  };
  for (const auto& entry : kNames)
    if (name == entry.name) return IsValidCodePage(entry.codePage) ? entry.codePage : 0;
  return 0;
}

OvXmlDocument::Encoding DetectEncoding(const std::string& bytes, std::size_t& start) {
  OvXmlDocument::Encoding encoding;
  start = 0;
  auto begins = [&](const char* mark, std::size_t size) { return bytes.compare(0, size, mark, size) == 0; };
  if (begins("\xEF\xBB\xBF", 3)) {
    encoding.byteOrderMark = true;
    start = 3;
  } else if (begins("\xFF\xFE", 2)) {
    encoding.form = OvXmlDocument::Encoding::kUtf16Le;
    encoding.byteOrderMark = true;
    start = 2;
    return encoding;
  } else if (begins("\xFE\xFF", 2)) {
    encoding.form = OvXmlDocument::Encoding::kUtf16Be;
    encoding.byteOrderMark = true;
    start = 2;
    return encoding;
  } else if (begins("<\0", 2)) {
    encoding.form = OvXmlDocument::Encoding::kUtf16Le;
    return encoding;
  } else if (begins("\0<", 2)) {
    encoding.form = OvXmlDocument::Encoding::kUtf16Be;
    return encoding;
  }
  if (!encoding.byteOrderMark) {
    const unsigned codePage = CodePageOfName(DeclaredEncoding(bytes, start));
    if (codePage != 0) {
      encoding.form = OvXmlDocument::Encoding::kCodePage;
      encoding.codePage = codePage;
    }
  }
  return encoding;
}

std::wstring Decode(const std::string& bytes, std::size_t start, const OvXmlDocument::Encoding& encoding) {
  std::wstring text;
  switch (encoding.form) {
    case OvXmlDocument::Encoding::kUtf16Le:
    case OvXmlDocument::Encoding::kUtf16Be: {
      const bool little = encoding.form == OvXmlDocument::Encoding::kUtf16Le;
      text.reserve((bytes.size() - start) / 2);
      for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {  // a lone last byte is dropped
        const unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<wchar_t>(little ? (a | (b << 8)) : ((a << 8) | b));
      }
      break;
    }
    case OvXmlDocument::Encoding::kUtf8:
      BytesToWide(bytes.substr(start), CP_UTF8, false, text);
      break;
    case OvXmlDocument::Encoding::kCodePage:
      BytesToWide(bytes.substr(start), encoding.codePage, false, text);
      break;
  }
  return text;
}

bool Encode(const std::wstring& text, const OvXmlDocument::Encoding& encoding, std::string& bytes) {
  bytes.clear();
  std::string body;
  switch (encoding.form) {
    case OvXmlDocument::Encoding::kUtf16Le:
    case OvXmlDocument::Encoding::kUtf16Be: {
      const bool little = encoding.form == OvXmlDocument::Encoding::kUtf16Le;
      if (encoding.byteOrderMark) body = little ? "\xFF\xFE" : "\xFE\xFF";
      for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
        body += little ? low : high;
        body += little ? high : low;
      }
      break;
    }
    case OvXmlDocument::Encoding::kUtf8: {
      if (!WideToBytes(text, CP_UTF8, true, body)) return false;
      if (encoding.byteOrderMark) body.insert(0, "\xEF\xBB\xBF");
      break;
    }
    case OvXmlDocument::Encoding::kCodePage:
      if (!WideToBytes(text, encoding.codePage, true, body)) return false;
      break;
  }
  bytes.swap(body);
  return true;
}

std::wstring EscapeAttribute(const std::wstring& value) {
  std::wstring out = OvXmlDocument::EncodeText(value);
  std::wstring quoted;
  for (wchar_t c : out) {
    if (c == L'"') quoted += L"&quot;";
    else quoted += c;
  }
  return quoted;
}

void AppendCodePoint(std::uint32_t code, std::wstring& out) {
  if (code >= 0x10000) {
    code -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (code >> 10));
    out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<wchar_t>(code);
  }
}

// The code point of a character reference body ("#65", "#x41"); 0 when invalid.
std::uint32_t ReferenceCode(const std::wstring& body) {
  if (body.size() < 2 || body[0] != L'#') return 0;
  const bool hex = body[1] == L'x' || body[1] == L'X';
  std::size_t i = hex ? 2 : 1;
  if (i >= body.size()) return 0;
  std::uint32_t code = 0;
  for (; i < body.size(); ++i) {
    const wchar_t c = body[i];
    unsigned digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    else if (hex && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    else if (hex && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    else return 0;
    code = code * (hex ? 16 : 10) + digit;
    if (code > 0x10FFFF) return 0;
  }
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return code;
}

}  // namespace

OvXmlDocument::OvXmlDocument() : root_(new Node(Node::kDocument)), lineEnd_(L"\r\n") { ResetPos(); }

OvXmlDocument::~OvXmlDocument() = default;

bool OvXmlDocument::Load(const std::wstring& path) {
  encoding_ = Encoding();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    Parse(std::wstring());
    return false;
  }
  std::size_t start = 0;
  encoding_ = DetectEncoding(bytes, start);
  return Parse(Decode(bytes, start, encoding_));
}

bool OvXmlDocument::SetDoc(const std::wstring& text) {
  encoding_ = Encoding();
  return Parse(text);
}

bool OvXmlDocument::Parse(const std::wstring& text) {
  root_.reset(new Node(Node::kDocument));
  ResetPos();
  // Keep the file's own line ends between top-level nodes.
  const std::size_t newline = text.find(L'\n');
  lineEnd_ = (newline == std::wstring::npos || (newline > 0 && text[newline - 1] == L'\r')) ? L"\r\n" : L"\n";
  if (text.empty() || !DepthWithinLimit(text)) return false;
  std::vector<wchar_t> buffer(text.begin(), text.end());
  buffer.push_back(L'\0');
  try {
    // The parser's document carries a large memory pool: keep it off the stack.
    std::unique_ptr<rx::xml_document<wchar_t>> parsed(new rx::xml_document<wchar_t>());
    // Texts stay exactly as written (references and all): this class decodes on
    // reading, and Save writes back what was read.
    const int flags = rx::parse_no_entity_translation | rx::parse_no_string_terminators |
                      rx::parse_declaration_node | rx::parse_comment_nodes | rx::parse_doctype_node |
                      rx::parse_pi_nodes | rx::parse_validate_closing_tags;
    parsed->parse<flags>(buffer.data());
    CopyNodes(parsed.get(), *root_);
  } catch (const std::exception&) {
    root_.reset(new Node(Node::kDocument));
    ResetPos();
    return false;
  }
  return true;
}

std::wstring OvXmlDocument::GetDoc() const {
  std::wstring out;
  for (const auto& node : root_->children) {
    WriteNode(*node, out);
    out += lineEnd_;
  }
  return out;
}

bool OvXmlDocument::Save(const std::wstring& path) const {
  std::string bytes;
  if (!Encode(GetDoc(), encoding_, bytes)) return false;
  return WriteFileBytes(path, bytes);
}

void OvXmlDocument::ResetPos() {
  levels_.assign(1, Level{root_.get(), kNone});
  current_ = kNone;
  child_ = kNone;
}

OvXmlDocument::Node* OvXmlDocument::Parent() const { return levels_.back().parent; }

OvXmlDocument::Node* OvXmlDocument::Current() const {
  return current_ == kNone ? nullptr : Parent()->children[current_].get();
}

OvXmlDocument::Node* OvXmlDocument::Child() const {
  Node* current = Current();
  return (current && child_ != kNone) ? current->children[child_].get() : nullptr;
}

namespace {

std::size_t NextElement(const Node& parent, std::size_t after, const std::wstring& name) {
  for (std::size_t i = after == kNone ? 0 : after + 1; i < parent.children.size(); ++i) {
    const Node& node = *parent.children[i];
    if (node.kind == Node::kElement && (name.empty() || node.name == name)) return i;
  }
  return kNone;
}

}  // namespace

bool OvXmlDocument::FindElem(const std::wstring& name) {
  const std::size_t found = NextElement(*Parent(), current_, name);
  if (found == kNone) return false;
  current_ = found;
  child_ = kNone;
  return true;
}

bool OvXmlDocument::IntoElem() {
  Node* current = Current();
  if (!current) return false;
  levels_.push_back(Level{current, current_});
  current_ = child_;
  child_ = kNone;
  return true;
}

bool OvXmlDocument::OutOfElem() {
  if (levels_.size() <= 1) return false;
  const Level left = levels_.back();
  levels_.pop_back();
  child_ = current_;
  current_ = left.index;
  return true;
}

bool OvXmlDocument::FindChildElem(const std::wstring& name) {
  if (!Current() && !FindElem()) return false;
  const std::size_t found = NextElement(*Current(), child_, name);
  if (found == kNone) return false;
  child_ = found;
  return true;
}

std::wstring OvXmlDocument::GetTagName() const {
  Node* current = Current();
  return current ? current->name : std::wstring();
}

std::wstring OvXmlDocument::GetChildTagName() const {
  Node* child = Child();
  return child ? child->name : std::wstring();
}

std::wstring OvXmlDocument::GetChildData() const {
  std::wstring text;
  if (Node* child = Child()) {
    for (const auto& piece : child->children) {
      if (piece->kind == Node::kData) text += DecodeText(piece->value);
      else if (piece->kind == Node::kCData) text += piece->value;
    }
  }
  return text;
}

std::wstring OvXmlDocument::GetAttrib(const std::wstring& name) const {
  if (Node* current = Current()) {
    for (const auto& attribute : current->attributes)
      if (attribute.name == name) return DecodeText(attribute.value);
  }
  return std::wstring();
}

bool OvXmlDocument::AddElem(const std::wstring& name, const std::wstring& data) {
  if (name.empty()) return false;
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
  current_ = at;
  child_ = kNone;
  return true;
}

bool OvXmlDocument::SetAttrib(const std::wstring& name, const std::wstring& value) {
  Node* current = Current();
  if (!current || name.empty()) return false;
  const std::wstring escaped = EscapeAttribute(value);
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

bool OvXmlDocument::RemoveElem() {
  if (!Current()) return false;
  auto& siblings = Parent()->children;
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current_));
  std::size_t previous = kNone;
  for (std::size_t i = 0; i < current_; ++i)
    if (siblings[i]->kind == Node::kElement) previous = i;
  current_ = previous;
  child_ = kNone;
  return true;
}

std::wstring OvXmlDocument::EncodeText(const std::wstring& text) {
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

std::wstring OvXmlDocument::DecodeText(const std::wstring& text) {
  static const struct {
    const wchar_t* name;
    wchar_t c;
  } kEntities[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}};
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == L'&') {
      const std::size_t semicolon = text.find(L';', i + 1);
      if (semicolon != std::wstring::npos && semicolon - i <= 12) {
        const std::wstring body = text.substr(i + 1, semicolon - i - 1);
        bool decoded = false;
        if (const std::uint32_t code = ReferenceCode(body)) {
          AppendCodePoint(code, out);
          decoded = true;
        } else {
          for (const auto& entity : kEntities) {
            if (body == entity.name) {
              out += entity.c;
              decoded = true;
              break;
            }
          }
        }
        if (decoded) {
          i = semicolon + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}
