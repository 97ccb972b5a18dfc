#pragma once
// An XML document with a current position, the way the XML record walks it:
// a current level (the element we are inside, or the document itself), a current
// element on that level and a current child element inside it.
//
// The file is parsed by Boost.PropertyTree's XML parser into our own node tree,
// which keeps every text exactly as escaped in the file: what Save writes back is
// the document as read, apart from the changes made through this class (and the
// white space between top-level nodes). Texts and attributes are decoded when
// they are read through this class and escaped when they are set.
//
// Encoding: as OvXmlFileEncoding finds it; Save writes the encoding (and mark)
// the file had.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "OvXmlFileEncoding.h"

class OvXmlDocument {
public:
    OvXmlDocument();
    ~OvXmlDocument();
    OvXmlDocument(const OvXmlDocument&) = delete;
    OvXmlDocument& operator=(const OvXmlDocument&) = delete;

    // Reads and parses the file. False when it cannot be read or parsed; a document
    // that does not parse is kept empty. The position is reset either way.
    bool Load(const std::wstring& path);
    // Parses `text` as the whole document, which is then saved in the encoding its
    // declaration names (UTF-8 when it names none we know).
    bool SetDoc(const std::wstring& text);
    // Writes the document in its encoding. False, with the file untouched, when a
    // character has no form in that encoding; false when the file cannot be
    // written. `failure` (when given) then says which of the two and why.
    bool Save(const std::wstring& path, std::wstring* failure = nullptr) const;
    // The encoding Save writes in, for messages ("code page 936").
    std::wstring EncodingName() const;
    // The document as Save would write it, before encoding.
    std::wstring GetDoc() const;

    // Back to the start: the document level, no current element.
    void ResetPos();
    // The next element after the current one on the current level, named `name`
    // (any name when empty). On failure the position stays.
    bool FindElem(const std::wstring& name = std::wstring());
    // The current element becomes the level; its current child the current element.
    bool IntoElem();
    bool OutOfElem();
    // The next child element of the current element (finding the current element
    // first when there is none).
    bool FindChildElem(const std::wstring& name = std::wstring());
    std::wstring GetTagName() const;
    std::wstring GetChildTagName() const;
    // The child element's own text, references decoded.
    std::wstring GetChildData() const;
    // The current element's attribute, decoded; empty when absent.
    std::wstring GetAttrib(const std::wstring& name) const;
    // Adds an element after the current one (at the end of the level when there is
    // none) and makes it current; `data` becomes its text, escaped.
    bool AddElem(const std::wstring& name, const std::wstring& data = std::wstring());
    bool SetAttrib(const std::wstring& name, const std::wstring& value);
    // Removes the current element (the white space around it stays); the element
    // before it becomes current.
    bool RemoveElem();
    // Gives the current element the name `name` (as written, like AddElem's): its
    // start and end tags change, its attributes, content and place and the white
    // space around it stay, and it stays current. False when there is no current
    // element or `name` is empty.
    bool SetElemName(const std::wstring& name);

    // Replaces '&', '<' and '>' by their references.
    static std::wstring EncodeText(const std::wstring& text);
    // Decodes character references and the five predefined entities; anything else
    // stays as written.
    static std::wstring DecodeText(const std::wstring& text);

    // Public for the file's helpers only.
    struct Node;

private:
    struct Level {
        Node* parent;
        std::size_t index; // of `parent` in its own level
    };

public:
    // A place in the document to come back to. It holds until the document changes
    // (a parse, an element added, removed or renamed, an attribute set); one made
    // by its default constructor is never valid.
    class Position {
    public:
        Position() = default;

    private:
        friend class OvXmlDocument;
        std::vector<Level> levels_;
        std::size_t current_ = 0;
        std::size_t child_ = 0;
        unsigned long revision_ = 0;
    };
    Position GetPos() const;
    // Changes whenever the document does.
    unsigned long Revision() const { return revision_; }
    // Back to `position`; false, leaving the position as it is, when the document
    // has changed since it was taken.
    bool SetPos(const Position& position);

private:
    bool Parse(const std::wstring& text);
    Node* Parent() const;
    Node* Current() const;
    Node* Child() const;

    std::unique_ptr<Node> root_;
    OvXmlFileEncoding encoding_;
    std::wstring lineEnd_;
    std::vector<Level> levels_;
    std::size_t current_;
    std::size_t child_;
    unsigned long revision_ = 0;
};
