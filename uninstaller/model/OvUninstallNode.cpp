#include "OvUninstallNode.h"

OvUninstallNode::OvUninstallNode(const std::wstring& name, const std::wstring& nodeKey, OvUninstallNode* parent)
    : name_(name), nodeKey_(nodeKey), parent_(parent)
{}

std::wstring OvUninstallNode::GetName() const
{
    return name_;
}
std::wstring OvUninstallNode::GetKey() const
{
    return nodeKey_;
}
bool OvUninstallNode::IsSelected() const
{
    return selected_;
}
void OvUninstallNode::SetSelected(bool selected)
{
    selected_ = selected;
}
bool OvUninstallNode::IsVisible() const
{
    return visible_;
}
bool OvUninstallNode::IsRetained() const
{
    return retained_;
}
bool OvUninstallNode::GetFlagBit2() const
{
    return flagBit2_;
}
IUninstallNode* OvUninstallNode::GetParent() const
{
    return parent_;
}
int OvUninstallNode::GetChildCount() const
{
    return static_cast<int>(children_.size());
}

IUninstallNode* OvUninstallNode::GetChild(int index) const
{
    // Without the lower bound a negative index would turn into a huge size_t in the cast below.
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}
