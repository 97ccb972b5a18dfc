/*
 * Turns a loaded uninstall model into indented text lines. Write prints the product's header
 * lines, then hands each root node to WriteNode, which prints that node and calls itself for the
 * children. Record details are fetched from the log factory by path whenever a line needs them.
 * The report keeps only a reference to the model, so the model must outlive it.
 */
#include "ModelReport.h"

#include "FileHelpers.h"
#include "PreviewOutput.h"
#include "OvUninstallLog.h"
#include "OvUninstallLogFactory.h"
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>

#include <vector>

namespace {

const wchar_t* YesNo(bool value)
{
    return value ? L"yes" : L"no";
}

std::wstring Quoted(const std::vector<std::wstring>& texts)
{
    std::vector<std::wstring> quoted;
    for (const std::wstring& text : texts)
        quoted.push_back(L"\"" + text + L"\"");
    return boost::algorithm::join(quoted, L", ");
}

} // namespace

ModelReport::ModelReport(OvUninstallModel& model) : model_(model) {}

std::wstring ModelReport::RecordLine(const std::wstring& path) const
{
    OvUninstallLog* record = OvUninstallLogFactory::Instance().GetLog(path);
    if (!record)
        return path + L" (not a record type: read as empty)";
    std::wstring line = path + (record->IsXmlFormat() ? L" (XML" : L" (INI");
    // The format is printed even for a missing file, but the sections are counted only when the
    // file exists: " (INI, 3 sections)" against " (INI, no such file: empty)".
    if (!FileExists(path))
        return line + L", no such file: empty)";
    return line + L", " + std::to_wstring(record->GetSectionNames().size()) + L" sections)";
}

std::wstring ModelReport::NodeFlags(const OvUninstallNode& node) const
{
    std::vector<std::wstring> flags;
    if (!node.IsVisible())
        flags.push_back(L"hidden");
    if (node.IsRetained())
        flags.push_back(L"retained");
    if (node.GetFlagBit2())
        flags.push_back(L"flag bit 2");
    // A node without a section has nothing to look up in a record, so the 64-bit and shared checks
    // apply only to nodes that have one.
    if (node.GetSection().empty()) {
        flags.push_back(L"parent only");
    } else {
        if (OvUninstallLog* record = OvUninstallLogFactory::Instance().GetLog(node.GetRecordPath())) {
            // The lookup is made for this flag alone and its result is dropped. Starting from
            // false means that no flag is added unless the call sets it.
            bool is64Bit = false;
            record->GetRealIdent(node.GetSection(), L"", is64Bit);
            if (is64Bit)
                flags.push_back(L"64-bit");
        }
        // Kept outside the record lookup, so a node is marked shared even when the factory returns
        // no record for its path.
        if (node.GetRecordPath() == model_.GetSharedRecordPath())
            flags.push_back(L"shared");
    }
    return flags.empty() ? std::wstring() : L"  (" + boost::algorithm::join(flags, L", ") + L")";
}

void ModelReport::WriteNode(PreviewOutput& output, const OvUninstallNode& node, int depth) const
{
    // Each level moves four columns right: roots are indented by 2 spaces, their children by 6,
    // the next level by 10.
    const std::wstring indent(2 + 4 * depth, L' ');
    const std::wstring name = node.GetName().empty() ? L"(no name)" : node.GetName();
    output.Line(indent + (node.IsSelected() ? L"[x] " : L"[ ] ") + name + NodeFlags(node));

    std::wstring details = indent + L"    key: " + node.GetKey();
    if (!node.GetSection().empty()) {
        // Stays 0 when the factory returns no record, so the section is still printed.
        size_t entries = 0;
        if (OvUninstallLog* record = OvUninstallLogFactory::Instance().GetLog(node.GetRecordPath()))
            entries = record->GetEntryCount(node.GetSection());
        details += L"   section: " + node.GetSection() + L"   entries: " + std::to_wstring(entries);
    }
    output.Line(details);

    std::vector<std::wstring> programs;
    // Without compression, "a.exe;;b.exe" gives three parts with an empty one in the middle, and
    // an empty string gives one empty part. The loop below skips the empty ones.
    boost::algorithm::split(programs, node.GetMainApp(), boost::algorithm::is_any_of(L";"),
                            boost::algorithm::token_compress_off);
    for (const std::wstring& program : programs) {
        if (!program.empty())
            output.Line(indent + L"    program: " + program + (FileExists(program) ? L"" : L"  (no such file)"));
    }

    // Children follow all of their parent's own lines, depth first. The recursion ends only
    // because the child links form a tree; a cycle would never finish.
    for (const OvUninstallNode* child : node.GetChildNodes())
        WriteNode(output, *child, depth + 1);
}

void ModelReport::Write(PreviewOutput& output) const
{
    output.Line(L"Product key:       " + model_.GetProductKey());
    output.Line(L"Display name:      " + model_.GetDisplayName());
    output.Line(L"Silent:            " + std::wstring(YesNo(model_.IsSilent())));
    output.Line(L"International:     " + std::wstring(YesNo(model_.IsInternational())));
    output.Line(L"Record:            " + RecordLine(model_.GetRecordPath()));
    output.Line(L"Shared record:     " + RecordLine(model_.GetSharedRecordPath()));
    output.Line(L"Shared components: " + std::wstring(YesNo(model_.HasSharedComponents())));
    output.Line(L"Skin archive:      " + model_.GetResourceArchiveName());
    output.Line(L"Pictures:          " + Quoted(model_.GetPictures()));

    const int count = model_.GetNodeCount();
    output.Line(L"Component tree, " + std::to_wstring(count) + L" nodes ([x] selected for removal):");
    // Parents precede their children in the model's list, so the roots in list
    // order give the tree in the order the window shows it.
    for (int i = 0; i < count; ++i) {
        // Only nodes without a parent start a walk here. Children are reached through their
        // parents, and starting from them too would print them twice.
        const OvUninstallNode* node = model_.GetComponentNode(i);
        if (!node->GetParentNode())
            WriteNode(output, *node, 0);
    }
}
