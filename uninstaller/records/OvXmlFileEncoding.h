#pragma once
// The encoding of an XML file: found from its byte-order mark, else from the form
// of its first characters (UTF-16 without a mark), else from the declaration it
// opens with (UTF-8, UTF-16, GB2312/GBK/GB18030 through code page 936, a few
// Windows code pages); UTF-8, the XML default, when none of them tells. The file
// is written back the same way, mark and all.
#include <cstddef>
#include <string>

class OvXmlFileEncoding {
public:
    // UTF-8 without a mark.
    OvXmlFileEncoding() = default;

    // The encoding of a file's bytes; `start` is set past its byte-order mark.
    static OvXmlFileEncoding OfBytes(const std::string& bytes, std::size_t& start);
    // The encoding a document given as text names in its declaration (no mark).
    static OvXmlFileEncoding OfText(const std::wstring& text);

    // The text of `bytes` from `start`; sequences the encoding does not know are
    // replaced, and a lone last byte of UTF-16 is dropped.
    std::wstring Decode(const std::string& bytes, std::size_t start) const;
    // The file's bytes for `text`, mark first. False when a character has no form
    // in this encoding: `bytes` is then empty and `failure` (when given) names the
    // first such character.
    bool Encode(const std::wstring& text, std::string& bytes, std::wstring* failure) const;

    // "UTF-8", "UTF-8 with a byte-order mark", "UTF-16LE", "code page 936", ...
    std::wstring Name() const;

private:
    enum class Form { kUtf8, kUtf16Le, kUtf16Be, kCodePage };
    // The encoding named by a declaration's attributes (UTF-8 for names we do not know).
    template <class Ch>
    static OvXmlFileEncoding Declared(const Ch* text, std::size_t size);

    Form form_ = Form::kUtf8;
    unsigned codePage_ = 0; // for kCodePage
    bool byteOrderMark_ = false;
};
