#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One element of a skin document: its name, attributes in document order and child
// elements (text between elements is not kept).
struct SkinXmlNode {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::vector<std::unique_ptr<SkinXmlNode>> children;

    // The attribute's value, or none.
    const std::wstring* Attribute(const std::wstring& attributeName) const;
};
