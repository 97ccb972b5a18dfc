#pragma once

#include <string>

class PreviewOutput;
class OvUninstallModel;
class OvUninstallNode;

// Prints what the loaded model knows about the product: its key and names, the
// records it read, and the component tree with each node's flags and programs.
class ModelReport {
public:
    explicit ModelReport(OvUninstallModel& model);

    void Write(PreviewOutput& output) const;

private:
    void WriteNode(PreviewOutput& output, const OvUninstallNode& node, int depth) const;
    std::wstring RecordLine(const std::wstring& path) const;
    std::wstring NodeFlags(const OvUninstallNode& node) const;

    OvUninstallModel& model_;
};
