/*
 * Finds an attribute by exact, case-sensitive name; the returned pointer refers into the node.
 */
#include "SkinXmlNode.h"

const std::wstring* SkinXmlNode::Attribute(const std::wstring& attributeName) const
{
    for (const auto& attribute : attributes) {
        if (attribute.first == attributeName)
            return &attribute.second;
    }
    return nullptr;
}
