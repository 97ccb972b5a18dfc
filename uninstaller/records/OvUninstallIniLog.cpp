#include "OvUninstallIniLog.h"

#include <windows.h>

#include <sstream>

#include <boost/property_tree/ini_parser.hpp>

#include "EntryKind.h"
#include "FileHelpers.h"
#include "OvInstallLog.h"
#include "RecordFileText.h"

namespace {

typedef boost::property_tree::wptree::path_type TreePath;

const wchar_t kPathSeparator = L'|';

// The section the notes are kept in. No installer names a component so: a
// component's section name holds a '>'.
const wchar_t kNotesSection[] = L"~UninstallNotes";

TreePath EntryPath(const std::wstring& section, const std::wstring& key)
{
    return TreePath(section + kPathSeparator + key, kPathSeparator);
}

// The file could not be read or written, or its bytes were not text in the code
// page; reported like the INI reader's and writer's own errors.
struct RecordIoFailure {};

} // namespace

OvUninstallIniLog::OvUninstallIniLog(const std::wstring& path) : path_(path), bytes_(CP_ACP)
{
    if (FileExists(path_))
        Read();
}

OvUninstallIniLog::~OvUninstallIniLog() = default;

void OvUninstallIniLog::Read()
{
    try {
        std::string bytes;
        if (!ReadFileBytes(path_, bytes))
            throw RecordIoFailure();
        // A NUL cannot stand in a text record; kept, it would cut the paths the
        // engine hands to Windows short and aim them at other files.
        if (bytes.find('\0') != std::string::npos)
            throw RecordIoFailure();
        std::wstring text;
        if (!BytesToWide(bytes, CP_ACP, true, text))
            throw RecordIoFailure();
        std::wistringstream stream(text);
        Tree tree;
        boost::property_tree::read_ini(stream, tree);
        tree_.swap(tree);
    } catch (...) {
        tree_.clear();
        OvInstallLog::Instance()->Warning(L"read isu log Error");
    }
}

const OvUninstallIniLog::Tree* OvUninstallIniLog::FindSection(const std::wstring& section) const
{
    if (section == kNotesSection)
        return nullptr;
    // An empty path would name the whole record, not the section with the empty name.
    if (section.empty()) {
        Tree::const_assoc_iterator found = tree_.find(section);
        return found == tree_.not_found() ? nullptr : &found->second;
    }
    boost::optional<const Tree&> child = tree_.get_child_optional(TreePath(section, kPathSeparator));
    return child ? &*child : nullptr;
}

void OvUninstallIniLog::OpenSection(const std::wstring& section)
{
    currentSection_ = section;
    // Only a whole top-level node of that name counts: a '.' in the name would make
    // a dotted path that reaches into another section, and the empty path is the
    // whole record; moving either would drop unrelated entries.
    if (section.find(L'.') != std::wstring::npos || section == kNotesSection)
        return;
    Tree::assoc_iterator found = tree_.find(section);
    if (found == tree_.not_found())
        return;

    // The entries move as they stand, in their order, to a section at the end.
    // Writing them back one by one through their paths would split a key holding
    // '|' (a file written by another program) into a deeper tree that no longer
    // saves. A node without entries (a key before the first section) is dropped.
    Tree entries;
    entries.insert(entries.end(), found->second.begin(), found->second.end());
    tree_.erase(section);
    bytes_.Forget(section);
    if (!entries.empty())
        tree_.push_back(Tree::value_type(section, entries));
    Save();
}

OvUninstallIniLog::Tree* OvUninstallIniLog::FindTopLevel(const std::wstring& section)
{
    if (section == kNotesSection)
        return nullptr;
    Tree::assoc_iterator found = tree_.find(section);
    return found == tree_.not_found() ? nullptr : &found->second;
}

std::wstring OvUninstallIniLog::GetValue(const std::wstring& section, const std::wstring& key,
                                         const std::wstring& defaultValue)
{
    boost::optional<const Tree&> entry = static_cast<const Tree&>(tree_).get_child_optional(EntryPath(section, key));
    return entry ? entry->data() : defaultValue;
}

void OvUninstallIniLog::SetValue(const std::wstring& key, const std::wstring& value)
{
    // put replaces an existing value in place and appends a new entry (and, first,
    // a new section) at the end.
    tree_.put(EntryPath(currentSection_, key), value);
    // The top-level node the path reaches is the one whose text changes.
    bytes_.Forget(currentSection_.substr(0, currentSection_.find(kPathSeparator)));
}

std::vector<std::wstring> OvUninstallIniLog::GetSectionEntries(const std::wstring& section)
{
    std::vector<std::wstring> entries;
    if (const Tree* found = FindSection(section)) {
        for (const Tree::value_type& entry : *found)
            entries.push_back(entry.first + L"=" + entry.second.data());
    }
    return entries;
}

std::vector<std::wstring> OvUninstallIniLog::GetSectionNames()
{
    std::vector<std::wstring> names;
    for (const Tree::value_type& node : tree_) {
        if (node.first != kNotesSection)
            names.push_back(node.first);
    }
    return names;
}

bool OvUninstallIniLog::IsEmpty()
{
    return tree_.empty();
}

void OvUninstallIniLog::Save()
{
    // Converted completely before the file is touched, so a character the code
    // page cannot carry leaves the old file as it was.
    if (!bytes_.Make(tree_, saveBytes_) || !ReplaceFileBytes(path_, saveBytes_))
        OvInstallLog::Instance()->Warning(L"write isu log error");
}

void OvUninstallIniLog::RemoveSection(const std::wstring& section)
{
    if (section == kNotesSection)
        return;
    tree_.erase(section);
    bytes_.Forget(section);
}

std::wstring OvUninstallIniLog::GetRealIdent(const std::wstring& ident, const std::wstring& /*caption*/, bool& is64Bit)
{
    is64Bit = false;
    const std::wstring::size_type cut = ident.rfind(L'>');
    const std::wstring key = cut == std::wstring::npos ? ident : ident.substr(0, cut);
    std::wstring value = GetValue(ident, key, std::wstring());
    if (value.empty())
        value = GetValue(ident, key + L">", std::wstring());
    if (!value.empty() && value.find(kRecordX64Field) != std::wstring::npos)
        is64Bit = true;
    return ident;
}

bool OvUninstallIniLog::IsXmlFormat()
{
    return false;
}

std::size_t OvUninstallIniLog::GetEntryCount(const std::wstring& section)
{
    const Tree* found = FindSection(section);
    return found ? found->size() : 0;
}

bool OvUninstallIniLog::SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind)
{
    Tree* entries = FindTopLevel(section);
    if (!entries)
        return false;
    // A section's keys are unique (the reader refuses a second one and SetValue
    // replaces), so the one found is the first.
    Tree::assoc_iterator entry = entries->find(key);
    if (entry == entries->not_found())
        return false;
    entry->second.data() = kind;
    bytes_.Forget(section);
    return true;
}

bool OvUninstallIniLog::RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind)
{
    Tree* entries = FindTopLevel(section);
    if (!entries)
        return false;
    Tree::assoc_iterator entry = entries->find(key);
    if (entry == entries->not_found() || entry->second.data() != kind)
        return false;
    entries->erase(entries->to_iterator(entry));
    bytes_.Forget(section);
    return true;
}

std::vector<std::wstring> OvUninstallIniLog::GetNotes()
{
    std::vector<std::wstring> notes;
    Tree::const_assoc_iterator found = static_cast<const Tree&>(tree_).find(kNotesSection);
    if (found != tree_.not_found()) {
        for (const Tree::value_type& note : found->second)
            notes.push_back(note.first + L"=" + note.second.data());
    }
    return notes;
}

void OvUninstallIniLog::AddNote(const std::wstring& key, const std::wstring& kind)
{
    Tree::assoc_iterator found = tree_.find(kNotesSection);
    Tree& notes =
        found != tree_.not_found() ? found->second : tree_.push_back(Tree::value_type(kNotesSection, Tree()))->second;
    Tree::assoc_iterator note = notes.find(key);
    if (note != notes.not_found())
        note->second.data() = kind;
    else
        notes.push_back(Tree::value_type(key, Tree(kind)));
    bytes_.Forget(kNotesSection);
}

void OvUninstallIniLog::RemoveNotes()
{
    tree_.erase(kNotesSection);
    bytes_.Forget(kNotesSection);
}
