/*
 * Keeps an install record in an XML document and answers section queries through an index of its
 * entries. Lookups go through Index, which rebuilds the index after a change, and then move the
 * document's position to the Entry found; edits act on that position. New sections, values and
 * notes go straight into the document and stay in memory until Save. These methods share the
 * document's single position, so SetValue has to follow OpenSection or another SetValue, with
 * nothing between them that moves it, such as reading the notes.
 */
#include "OvUninstallXmlLog.h"

#include <algorithm>

#include "FileHelpers.h"
#include "OvInstallLog.h"
#include "OvXmlDocument.h"
#include "OvXmlEntryIndex.h"

namespace {

typedef OvXmlEntryIndex Layout;

const wchar_t kNotes[] = L"UninstallNotes";

} // namespace

OvUninstallXmlLog::OvUninstallXmlLog(const std::wstring& path)
    : path_(path), document_(new OvXmlDocument()), index_(new OvXmlEntryIndex())
{
    if (FileExists(path_)) {
        document_->Load(path_);
    } else {
        document_->SetDoc(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    }
}

OvUninstallXmlLog::~OvUninstallXmlLog() = default;

OvXmlEntryIndex& OvUninstallXmlLog::Index()
{
    // SetPos refuses places taken before a change, so the index has to be brought up to date
    // before its positions are used.
    if (!index_->IsCurrent(*document_))
        index_->Build(*document_);
    return *index_;
}

bool OvUninstallXmlLog::FindEntry(const std::wstring& section)
{
    const OvXmlEntryIndex::Entry* entry = Index().Find(section);
    return entry && document_->SetPos(entry->position);
}

const std::vector<OvXmlEntryIndex::Item>* OvUninstallXmlLog::FindItems(const std::wstring& section)
{
    OvXmlEntryIndex& index = Index();
    const OvXmlEntryIndex::Entry* entry = index.Find(section);
    // The items are reached through the index, so read them before the document is next changed
    // and the index rebuilt.
    return entry ? &index.ItemsOf(*entry, *document_) : nullptr;
}

void OvUninstallXmlLog::OpenSection(const std::wstring& section)
{
    // Starting from the top keeps a second OpenSection from nesting inside the
    // previous section.
    document_->ResetPos();
    if (!document_->FindElem(Layout::kRoot))
        document_->AddElem(Layout::kRoot);
    document_->IntoElem();
    // Inside a level with no current element, the new one goes at the end.
    document_->AddElem(Layout::kEntry);
    document_->SetAttrib(Layout::kCaption, section);
    document_->SetAttrib(Layout::kGuid, section);
    // Entering the new, childless Entry makes the first SetValue append to it and each later one
    // go right after the one before.
    document_->IntoElem();
}

std::wstring OvUninstallXmlLog::GetValue(const std::wstring& section, const std::wstring& key,
                                         const std::wstring& defaultValue)
{
    const std::vector<OvXmlEntryIndex::Item>* items = FindItems(section);
    if (!items)
        return defaultValue;
    for (const OvXmlEntryIndex::Item& item : *items) {
        if (item.text == key)
            return item.name;
    }
    return defaultValue;
}

void OvUninstallXmlLog::SetValue(const std::wstring& key, const std::wstring& value)
{
    // Component data is stored under its own name; actions are named by their kind.
    if (key == L"MainApp" || key == Layout::kGuid) {
        document_->AddElem(OvXmlDocument::EncodeText(key), OvXmlDocument::EncodeText(value));
    } else {
        // With key a&b and value File, the element is named File and its text becomes a&amp;b
        // here, then a&amp;amp;b inside AddElem. AddElem does not escape names, so a name is
        // escaped once.
        document_->AddElem(OvXmlDocument::EncodeText(value), OvXmlDocument::EncodeText(key));
    }
}

std::vector<std::wstring> OvUninstallXmlLog::GetSectionEntries(const std::wstring& section)
{
    std::vector<std::wstring> entries;
    const std::vector<OvXmlEntryIndex::Item>* items = FindItems(section);
    if (!items)
        return entries;
    for (const OvXmlEntryIndex::Item& item : *items)
        entries.push_back(item.text + L"=" + item.name);
    return entries;
}

std::vector<std::wstring> OvUninstallXmlLog::GetSectionNames()
{
    std::vector<std::wstring> names;
    for (const OvXmlEntryIndex::Entry& entry : Index().Entries())
        names.push_back(entry.guid);
    return names;
}

bool OvUninstallXmlLog::IsEmpty()
{
    // A record without sections still counts as filled while it holds notes. GetNotes runs only
    // when there are no entries, and it moves the position.
    return Index().Entries().empty() && GetNotes().empty();
}

void OvUninstallXmlLog::Save()
{
    std::wstring failure;
    if (!document_->Save(path_, &failure))
        OvInstallLog::Instance()->Warning(L"write xml log error: " + failure + L": " + path_);
}

void OvUninstallXmlLog::RemoveSection(const std::wstring& section)
{
    // Takes out the first matching Entry only; a second one of the same name would be found by the
    // next call.
    if (FindEntry(section))
        document_->RemoveElem();
}

std::wstring OvUninstallXmlLog::GetRealIdent(const std::wstring& ident, const std::wstring& /*caption*/,
                                             bool& /*is64Bit*/)
{
    // Only the part before the last '>' is searched for: Suite>Tool looks for Suite, A>B>C for
    // A>B, and an ident without '>' is used whole.
    const std::wstring::size_type cut = ident.rfind(L'>');
    const std::wstring* found = Index().FirstContaining(cut == std::wstring::npos ? ident : ident.substr(0, cut));
    return found ? *found : std::wstring();
}

bool OvUninstallXmlLog::IsXmlFormat()
{
    return true;
}

std::size_t OvUninstallXmlLog::GetEntryCount(const std::wstring& section)
{
    std::size_t count = 0;
    if (!FindEntry(section))
        return 0;
    while (document_->FindChildElem())
        ++count;
    return count;
}

bool OvUninstallXmlLog::SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind)
{
    if (kind.empty())
        return false;
    const std::vector<OvXmlEntryIndex::Item>* items = FindItems(section);
    if (!items)
        return false;
    const auto found =
        std::find_if(items->begin(), items->end(), [&](const OvXmlEntryIndex::Item& item) { return item.text == key; });
    if (found == items->end())
        return false;
    EnterItem(*items, found);
    const bool renamed = document_->SetElemName(OvXmlDocument::EncodeText(kind));
    document_->OutOfElem();
    return renamed;
}

void OvUninstallXmlLog::EnterItem(const std::vector<OvXmlEntryIndex::Item>& items,
                                  std::vector<OvXmlEntryIndex::Item>::const_iterator item)
{
    // The items are the Entry's child elements in order, and FindItems left the
    // position on the Entry: walk to the one wanted.
    for (auto it = items.begin(); it <= item; ++it)
        document_->FindChildElem();
    // For the third item the loop makes three steps, since it includes the item itself. Entering
    // then turns the child found into the current element, the one SetElemName and RemoveElem act
    // on.
    document_->IntoElem();
}

bool OvUninstallXmlLog::RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind)
{
    const std::vector<OvXmlEntryIndex::Item>* items = FindItems(section);
    if (!items)
        return false;
    const auto found = std::find_if(items->begin(), items->end(), [&](const OvXmlEntryIndex::Item& item) {
        return item.text == key && item.name == kind;
    });
    if (found == items->end())
        return false;
    EnterItem(*items, found);
    // RemoveElem moves to the element before the removed one, or to none, but stays inside the
    // Entry, so one step out gets back to it.
    const bool removed = document_->RemoveElem();
    document_->OutOfElem();
    return removed;
}

bool OvUninstallXmlLog::FindNotes()
{
    document_->ResetPos();
    return document_->FindElem(kNotes);
}

std::vector<std::wstring> OvUninstallXmlLog::GetNotes()
{
    std::vector<std::wstring> notes;
    if (!FindNotes())
        return notes;
    // Decoded twice, as the entries are.
    while (document_->FindChildElem())
        notes.push_back(OvXmlDocument::DecodeText(document_->GetChildData()) + L"="
                        + OvXmlDocument::DecodeText(document_->GetChildTagName()));
    return notes;
}

void OvUninstallXmlLog::AddNote(const std::wstring& key, const std::wstring& kind)
{
    if (kind.empty())
        return;
    if (FindNotes()) {
        while (document_->FindChildElem()) {
            if (OvXmlDocument::DecodeText(document_->GetChildData()) == key) {
                document_->IntoElem();
                document_->SetElemName(OvXmlDocument::EncodeText(kind));
                return;
            }
        }
    } else {
        // After everything else on the top level, so after <ALL>.
        document_->ResetPos();
        // A failed FindElem leaves the position on the last element found, so the new one is added
        // after it.
        while (document_->FindElem()) {
        }
        document_->AddElem(kNotes);
    }
    // Puts the position on the notes' element again in both cases, with no child chosen, so that
    // the loop below starts at its first child.
    FindNotes();
    document_->IntoElem();
    while (document_->FindElem()) {
    }
    document_->AddElem(OvXmlDocument::EncodeText(kind), OvXmlDocument::EncodeText(key));
}

void OvUninstallXmlLog::RemoveNotes()
{
    // Searching again after each removal also clears a second element of that name.
    while (FindNotes())
        document_->RemoveElem();
}
