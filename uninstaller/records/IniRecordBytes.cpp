#include "IniRecordBytes.h"

#include "IniRecordText.h"
#include "RecordFileText.h"

bool IniRecordBytes::Make(const boost::property_tree::wptree& tree, std::string& bytes)
{
    bytes.clear();
    if (!IniTopLevelText(tree, text_) || !WideToBytes(text_, codePage_, true, piece_))
        return false;
    bytes += piece_;
    for (const auto& node : tree) {
        if (node.second.empty())
            continue;
        auto made = sections_.find(node.first);
        if (made == sections_.end()) {
            if (!IniSectionText(node.first, node.second, text_) || !WideToBytes(text_, codePage_, true, piece_)) {
                bytes.clear();
                return false;
            }
            made = sections_.emplace(node.first, piece_).first;
        }
        bytes += made->second;
    }
    return true;
}

void IniRecordBytes::Forget(const std::wstring& section)
{
    sections_.erase(section);
}
