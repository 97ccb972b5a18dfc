#include "IniRecordText.h"

namespace {

typedef boost::property_tree::wptree Tree;

// Names compared in the tree's own key order, so equal neighbours are duplicates.
bool HasDuplicateNames(const Tree& level)
{
    if (level.size() <= 1)
        return false;
    Tree::const_assoc_iterator it = level.ordered_begin();
    const std::wstring* last = &it->first;
    for (++it; it != level.not_found(); ++it) {
        if (*last == it->first)
            return true;
        last = &it->first;
    }
    return false;
}

// Every LF becomes CR LF, also one inside a name or value (SetValue takes any
// text), as the file has always been written.
void Append(std::wstring& text, const std::wstring& part)
{
    if (part.find(L'\n') == std::wstring::npos) {
        text += part;
        return;
    }
    for (wchar_t c : part) {
        if (c == L'\n')
            text += L'\r';
        text += c;
    }
}

void AppendLine(std::wstring& text, const std::wstring& key, const std::wstring& value)
{
    Append(text, key);
    text += L'=';
    Append(text, value);
    text += L"\r\n";
}

} // namespace

bool IniTopLevelText(const Tree& tree, std::wstring& text)
{
    text.clear();
    if (!tree.data().empty() || HasDuplicateNames(tree))
        return false;
    for (const Tree::value_type& node : tree) {
        if (node.second.empty())
            AppendLine(text, node.first, node.second.data());
    }
    return true;
}

bool IniSectionText(const std::wstring& name, const Tree& section, std::wstring& text)
{
    text.clear();
    if (section.empty())
        return true;
    if (!section.data().empty() || HasDuplicateNames(section))
        return false;
    text += L'[';
    Append(text, name);
    text += L"]\r\n";
    for (const Tree::value_type& entry : section) {
        if (!entry.second.empty()) {
            text.clear();
            return false;
        }
        AppendLine(text, entry.first, entry.second.data());
    }
    return true;
}

bool IniRecordText(const Tree& tree, std::wstring& text)
{
    if (!IniTopLevelText(tree, text))
        return false;
    std::wstring block;
    for (const Tree::value_type& node : tree) {
        if (!IniSectionText(node.first, node.second, block)) {
            text.clear();
            return false;
        }
        text += block;
    }
    return true;
}
