#pragma once

#include "IUninstallNode.h"

#include <string>
#include <vector>

// A component node. Besides the tree data shown by the windows it carries the
// record section it came from, its programs for the in-use test and the path of
// the record holding the section; a node that exists only as a parent of deeper
// levels has an empty section.
class OvUninstallNode : public IUninstallNode {
public:
    OvUninstallNode(const std::wstring& name, const std::wstring& nodeKey, OvUninstallNode* parent);

    std::wstring GetName() const override;
    std::wstring GetKey() const override;
    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    bool IsVisible() const override;
    bool IsRetained() const override;
    bool GetFlagBit2() const override;
    IUninstallNode* GetParent() const override;
    int GetChildCount() const override;
    IUninstallNode* GetChild(int index) const override;

    const std::wstring& GetSection() const { return section_; }
    void SetSection(const std::wstring& section) { section_ = section; }
    const std::wstring& GetMainApp() const { return mainApp_; }
    void SetMainApp(const std::wstring& mainApp) { mainApp_ = mainApp; }
    const std::wstring& GetRecordPath() const { return recordPath_; }
    void SetRecordPath(const std::wstring& recordPath) { recordPath_ = recordPath; }
    void SetVisible(bool visible) { visible_ = visible; }
    void SetRetained(bool retained) { retained_ = retained; }
    void SetFlagBit2(bool flagBit2) { flagBit2_ = flagBit2; }

    OvUninstallNode* GetParentNode() const { return parent_; }
    const std::vector<OvUninstallNode*>& GetChildNodes() const { return children_; }
    // The parent does not own its children; the node list of the tree does.
    void AddChild(OvUninstallNode* child) { children_.push_back(child); }

private:
    std::wstring name_;
    std::wstring nodeKey_;
    std::wstring section_;
    std::wstring mainApp_;
    std::wstring recordPath_;
    bool visible_ = true;
    bool retained_ = false;
    bool flagBit2_ = false;
    bool selected_ = true;
    OvUninstallNode* parent_ = nullptr;
    std::vector<OvUninstallNode*> children_;
};
