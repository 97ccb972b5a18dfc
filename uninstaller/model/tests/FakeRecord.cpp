/*
 * Answers the record interface from two in-memory lists, one of sections with their entries and
 * one of notes, both searched from the front and kept in insertion order. Most calls name their
 * section, but SetValue writes to the one last passed to OpenSection, so that call must come
 * first. Entries and notes are listed as "key=value" text. Nothing reaches a disk, which is why
 * Save has no work to do.
 */
#include "FakeRecord.h"

FakeRecord::FakeRecord(std::vector<Section> sections) : sections_(std::move(sections)) {}

// Returns the first match, or null. The pointer goes stale once a section is added or removed, so
// callers use it at once and do not keep it.
FakeRecord::Section* FakeRecord::Find(const std::wstring& name)
{
    for (Section& section : sections_)
        if (section.name == name)
            return &section;
    return nullptr;
}

void FakeRecord::OpenSection(const std::wstring& section)
{
    // Only remembers the name; the section comes into being with the first SetValue, so opening
    // alone leaves GetSectionNames and IsEmpty unchanged.
    current_ = section;
}

std::wstring FakeRecord::GetValue(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& defaultValue)
{
    // The default stands in for a missing section or key only; a stored empty value is returned as
    // it is.
    if (Section* found = Find(section))
        for (const auto& entry : found->entries)
            if (entry.first == key)
                return entry.second;
    return defaultValue;
}

void FakeRecord::SetValue(const std::wstring& key, const std::wstring& value)
{
    Section* section = Find(current_);
    if (!section) {
        sections_.push_back(Section{current_, {}});
        // Taken again after push_back, which may have moved the sections.
        section = &sections_.back();
    }
    for (auto& entry : section->entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    section->entries.emplace_back(key, value);
}

std::vector<std::wstring> FakeRecord::GetSectionEntries(const std::wstring& section)
{
    std::vector<std::wstring> entries;
    if (Section* found = Find(section))
        for (const auto& entry : found->entries)
            entries.push_back(entry.first + L"=" + entry.second);
    return entries;
}

std::vector<std::wstring> FakeRecord::GetSectionNames()
{
    std::vector<std::wstring> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

bool FakeRecord::IsEmpty()
{
    // A section without entries still counts as content.
    return sections_.empty() && notes_.empty();
}

void FakeRecord::Save() {}

void FakeRecord::RemoveSection(const std::wstring& section)
{
    // Removes every section of that name, where Find sees just the first. erase returns the next
    // element, so the iterator advances only when nothing was removed.
    for (auto it = sections_.begin(); it != sections_.end();)
        it = it->name == section ? sections_.erase(it) : it + 1;
}

std::wstring FakeRecord::GetRealIdent(const std::wstring& ident, const std::wstring&, bool& is64Bit)
{
    // Written on every call, so the caller's earlier value never survives.
    is64Bit = false;
    return ident;
}

bool FakeRecord::IsXmlFormat()
{
    return false;
}

std::size_t FakeRecord::GetEntryCount(const std::wstring& section)
{
    Section* found = Find(section);
    return found ? found->entries.size() : 0;
}

// Changes an existing entry only; unlike SetValue it adds nothing and reports false.
bool FakeRecord::SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind)
{
    if (Section* found = Find(section)) {
        for (auto& entry : found->entries) {
            if (entry.first == key) {
                entry.second = kind;
                return true;
            }
        }
    }
    return false;
}

bool FakeRecord::RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind)
{
    if (Section* found = Find(section)) {
        for (auto it = found->entries.begin(); it != found->entries.end(); ++it) {
            // Key and kind must both match, so an entry whose kind has changed stays. The section
            // remains even when its last entry goes.
            if (it->first == key && it->second == kind) {
                found->entries.erase(it);
                return true;
            }
        }
    }
    return false;
}

std::vector<std::wstring> FakeRecord::GetNotes()
{
    std::vector<std::wstring> notes;
    for (const auto& note : notes_)
        notes.push_back(note.first + L"=" + note.second);
    return notes;
}

// A repeated key replaces the kind in place, keeping one note per key and its position.
void FakeRecord::AddNote(const std::wstring& key, const std::wstring& kind)
{
    for (auto& note : notes_) {
        if (note.first == key) {
            note.second = kind;
            return;
        }
    }
    notes_.emplace_back(key, kind);
}

void FakeRecord::RemoveNotes()
{
    notes_.clear();
}
