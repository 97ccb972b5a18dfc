#pragma once

#include "OvUninstallNode.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class OvUninstallLog;

// The component tree: every node in creation order, parents before their children.
// Nodes are addressed by ">"-separated paths and created level by level on demand;
// record sections are mapped onto them by their tree-path entries.
class OvUninstallNodeTree {
public:
    OvUninstallNodeTree() = default;
    OvUninstallNodeTree(const OvUninstallNodeTree&) = delete;
    OvUninstallNodeTree& operator=(const OvUninstallNodeTree&) = delete;

    // The node of the last path level, creating missing levels; none for an empty path.
    OvUninstallNode* FindOrCreate(const std::wstring& path);

    // Maps each component section of `record` named in `sectionNames`, in order, onto
    // its node. A later section mapping to the same node overwrites the node's record
    // data and keeps its selection. Sections without ">" are skipped, and so are
    // sections whose flags number does not convert (with a warning in the log).
    void AddSections(const std::vector<std::wstring>& sectionNames, OvUninstallLog* record,
                     const std::wstring& recordPath);

    int GetCount() const { return static_cast<int>(nodes_.size()); }
    // None for a negative or out-of-range index.
    OvUninstallNode* Get(int index) const;

private:
    OvUninstallNode* Find(const std::wstring& nodeKey) const;

    std::vector<std::unique_ptr<OvUninstallNode>> nodes_;
    // Each node by its key, so that finding a level does not visit every node. Nodes
    // are only ever added, each under a key no other node has, and a key never
    // changes; the map gains an entry wherever nodes_ gains a node.
    std::unordered_map<std::wstring, OvUninstallNode*> byKey_;
};
