#pragma once

#include <string>

// One component of the product as the windows see it: a tree item with a check box.
// The model creates, links and owns every node; the windows only read them and
// change the selection.
class IUninstallNode {
public:
    virtual std::wstring GetName() const = 0;
    virtual std::wstring GetKey() const = 0;
    virtual bool IsSelected() const = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsRetained() const = 0;
    virtual bool GetFlagBit2() const = 0;
    virtual IUninstallNode* GetParent() const = 0;
    virtual int GetChildCount() const = 0;
    // None for a negative or out-of-range index.
    virtual IUninstallNode* GetChild(int index) const = 0;
    virtual ~IUninstallNode() = default;
};
