#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "SkinXmlNode.h"

// A small XML reader for skin documents: UTF-8 (with or without a byte order mark)
// or UTF-16 with its mark; elements, attributes in single or double quotes, the five
// named entities and character references, comments, the declaration and CDATA.
// Anything not well-formed, nesting deeper than kMaxDepth, and more elements or
// attributes than a skin needs are errors that name the line; so is running out of
// memory.
class SkinXmlParser {
public:
    static const int kMaxDepth = 200;
    static const size_t kMaxElements = 20000;
    static const size_t kMaxAttributes = 1000; // of one element

    // The root element, or none with error set.
    std::unique_ptr<SkinXmlNode> Parse(const std::string& bytes, std::wstring& error);

private:
    std::unique_ptr<SkinXmlNode> ParseDocument(const std::string& bytes, std::wstring& error);
    bool Fail(const std::wstring& what);
    bool SkipMisc();
    // Passes over a comment, processing instruction or CDATA section starting here;
    // skipped tells whether there was one. False for one that never ends.
    bool SkipMarkup(bool& skipped);
    bool ParseElement(SkinXmlNode& node, int depth);
    bool ParseName(std::wstring& name);
    bool ParseAttributeValue(std::wstring& value);
    bool ParseReference(std::wstring& out);
    bool StartsWith(const wchar_t* text) const;
    void SkipSpace();

    std::wstring text_;
    size_t at_ = 0;
    size_t elements_ = 0;
    std::wstring error_;
};
