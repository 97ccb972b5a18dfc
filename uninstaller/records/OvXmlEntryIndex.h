#pragma once
// The <Entry> elements of an XML record in document order, each with its Caption
// and GUID decoded (twice, as the record stores them) and the place to find it
// again, so that a section is found with one lookup instead of by decoding every
// Entry before it. The entries of a section are decoded the first time it is read
// and kept, so reading it again costs no decoding. It stands for the document as
// it was when built: any change to the document makes it stale (IsCurrent), and
// it is built again.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "OvXmlDocument.h"

class OvXmlEntryIndex {
public:
    // The record's layout: <ALL><Entry Caption=".." GUID="..">...</Entry>...</ALL>.
    static constexpr const wchar_t* kRoot = L"ALL";
    static constexpr const wchar_t* kEntry = L"Entry";
    static constexpr const wchar_t* kCaption = L"Caption";
    static constexpr const wchar_t* kGuid = L"GUID";

    struct Entry {
        std::wstring caption; // empty when absent
        std::wstring guid;
        OvXmlDocument::Position position; // on the Entry, inside <ALL>
    };
    // One child element of an Entry, both parts decoded twice.
    struct Item {
        std::wstring text; // the object
        std::wstring name; // the kind
    };

    // Reads the Entry elements directly under the document's first top-level <ALL>.
    // The document's position is left where it was.
    void Build(OvXmlDocument& document);
    // True when built from the document as it stands now.
    bool IsCurrent(const OvXmlDocument& document) const;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The first Entry whose Caption or GUID equals `section` exactly; none when
    // no Entry has it.
    const Entry* Find(const std::wstring& section) const;
    // The first non-empty Caption or GUID, in document order and each Entry's
    // Caption before its GUID, that contains `key` ignoring case; none when no
    // value does or `key` is empty.
    const std::wstring* FirstContaining(const std::wstring& key) const;
    // The child elements of `entry` (one of Entries()) in order, read from
    // `document`, which must be the one the index was built from, on first use.
    // The document's position is left on the Entry, with no current child.
    const std::vector<Item>& ItemsOf(const Entry& entry, OvXmlDocument& document);

private:
    std::vector<Entry> entries_;
    // The items of each Entry, valid where read_ is set.
    std::vector<std::vector<Item>> items_;
    std::vector<bool> read_;
    // Caption and GUID of each Entry in upper case, in that order.
    std::vector<std::wstring> upper_;
    // Each caption and GUID, to the first Entry that carries it.
    std::unordered_map<std::wstring, std::size_t> first_;
    bool built_ = false;
    unsigned long revision_ = 0;
};
