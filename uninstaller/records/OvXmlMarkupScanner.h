#pragma once
// Reads XML markup the way the document's parser (Boost's rapidxml, with the
// flags OvXmlDocument gives it) reads it, without building anything: to bound how
// deep a text nests before the recursive parser sees it, and to find the
// declaration a file opens with before its bytes are decoded.
//
// Over bytes, the leading declaration is found exactly in every encoding whose
// multibyte characters keep '<', '>', '?', '!', '-', '=', quotes and white space
// out of their later bytes: UTF-8 and the double-byte code pages (GBK, Big5,
// Shift_JIS, ...), so the bytes need no decoding first.
#include <cstddef>
#include <string>
#include <vector>

template <class Ch>
class OvXmlMarkupScanner {
public:
    typedef std::basic_string<Ch> Text;
    struct Attribute {
        Text name;
        Text value; // as written, between its quotes
    };

    // Scans `size` characters from `text`; like the parser, it stops at a NUL.
    OvXmlMarkupScanner(const Ch* text, std::size_t size);

    // False when an element would nest deeper than `maxDepth`, and where the parser
    // would stop with an error before getting that deep.
    bool DepthWithin(std::size_t maxDepth) const;

    // The declaration that opens the document: "<?xml" in any letter case and a
    // blank, reached past white space, comments and processing instructions only
    // (the parser takes a later one too, but by then the text has been read in
    // some encoding already). False when there is none or it is malformed.
    bool LeadingDeclaration(std::vector<Attribute>& attributes) const;

private:
    Ch At(std::size_t i) const { return i < size_ ? text_[i] : Ch(0); }
    void SkipBlanks(std::size_t& i) const;
    void SkipName(std::size_t& i) const;
    // Past the next `end` from `i`; false when it never comes.
    bool SkipPast(std::size_t& i, const char* end) const;
    bool StartsWith(std::size_t i, const char* word) const;
    // "<?xml " at `i` (pointing at '<')?
    bool IsDeclarationAt(std::size_t i) const;
    // Attributes as the parser reads them, from `i`; appended to `attributes` when given.
    bool ReadAttributes(std::size_t& i, std::vector<Attribute>* attributes) const;

    const Ch* text_;
    std::size_t size_;
};
