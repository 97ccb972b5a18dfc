#include "OvUninstallNodeTree.h"

#include "EntryKind.h"
#include "OvInstallLog.h"
#include "OvUninstallLog.h"
#include "TextHelpers.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>

#include <stdexcept>

namespace {

// The tree is built before the uninstall run opens the diagnostic log, and a line
// written to a log that is not open is dropped; open it first so the warning stays.
void Warn(const std::wstring& text)
{
    const auto log = OvInstallLog::Instance();
    if (log->FileName().empty())
        log->Open();
    log->Warning(text);
}

// The tree path stored for a component may carry further fields, each introduced by
// U+007F; the 64-bit marker goes first, then the last remaining field together with
// the one character before its mark.
std::wstring StripFields(std::wstring path)
{
    const size_t x64 = path.rfind(kRecordX64Field);
    if (x64 != std::wstring::npos)
        path.erase(x64);
    const size_t mark = path.rfind(kRecordFieldMark);
    if (mark != std::wstring::npos && mark > 0)
        path.erase(mark - 1);
    return path;
}

} // namespace

OvUninstallNode* OvUninstallNodeTree::Get(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return nodes_[static_cast<size_t>(index)].get();
}

OvUninstallNode* OvUninstallNodeTree::Find(const std::wstring& nodeKey) const
{
    const auto found = byKey_.find(nodeKey);
    return found == byKey_.end() ? nullptr : found->second;
}

OvUninstallNode* OvUninstallNodeTree::FindOrCreate(const std::wstring& path)
{
    if (path.empty())
        return nullptr;

    std::wstring lines = path;
    boost::algorithm::replace_all(lines, L">", L"\n");
    std::vector<std::wstring> parts;
    boost::algorithm::split(parts, lines, boost::algorithm::is_any_of(L"\r\n"), boost::algorithm::token_compress_on);

    OvUninstallNode* current = nullptr;
    std::wstring nodeKey;
    for (const std::wstring& part : parts) {
        nodeKey += part;
        nodeKey += L'>';
        OvUninstallNode* found = Find(nodeKey);
        if (!found) {
            nodes_.push_back(std::make_unique<OvUninstallNode>(part, nodeKey, current));
            found = nodes_.back().get();
            byKey_.emplace(nodeKey, found);
            if (current)
                current->AddChild(found);
        }
        current = found;
    }
    return current;
}

void OvUninstallNodeTree::AddSections(const std::vector<std::wstring>& sectionNames, OvUninstallLog* record,
                                      const std::wstring& recordPath)
{
    for (const std::wstring& section : sectionNames) {
        const size_t last = section.rfind(L'>');
        if (last == std::wstring::npos)
            continue;
        const std::wstring componentKey = section.substr(0, last);
        // One character after the last ">" is a kind mark; the flags follow it.
        const std::wstring flagsText = last + 2 <= section.size() ? section.substr(last + 2) : L"";
        int flags = 0;
        try {
            flags = TextToInt(flagsText);
        } catch (const std::invalid_argument&) {
            Warn(L"Component section skipped, flags are not a number: " + section);
            continue;
        } catch (const std::out_of_range&) {
            Warn(L"Component section skipped, flags out of range: " + section);
            continue;
        }

        std::wstring path = record ? record->GetValue(section, componentKey, L"") : std::wstring();
        if (!path.empty())
            path = StripFields(path);
        else
            path = componentKey;

        OvUninstallNode* node = FindOrCreate(path);
        if (!node)
            continue;
        node->SetSection(section);
        node->SetVisible((flags & 1) == 0);
        node->SetRetained((flags & 2) != 0);
        node->SetFlagBit2((flags & 4) != 0);
        node->SetRecordPath(recordPath);
        node->SetMainApp(record ? record->GetValue(section, L"MainApp", L"") : std::wstring());
    }
}
