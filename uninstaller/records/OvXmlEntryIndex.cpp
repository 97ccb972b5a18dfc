#include "OvXmlEntryIndex.h"

#include "TextHelpers.h"

void OvXmlEntryIndex::Build(OvXmlDocument& document)
{
    entries_.clear();
    items_.clear();
    read_.clear();
    upper_.clear();
    first_.clear();
    built_ = true;
    revision_ = document.Revision();
    const OvXmlDocument::Position before = document.GetPos();
    document.ResetPos();
    if (document.FindElem(kRoot)) {
        document.IntoElem();
        while (document.FindElem(kEntry)) {
            // GetAttrib undoes the writer's escaping, DecodeText the record's own.
            Entry entry;
            entry.caption = OvXmlDocument::DecodeText(document.GetAttrib(kCaption));
            entry.guid = OvXmlDocument::DecodeText(document.GetAttrib(kGuid));
            upper_.push_back(UpperCase(entry.caption));
            upper_.push_back(UpperCase(entry.guid));
            entry.position = document.GetPos();
            // emplace keeps what is there: the first Entry in document order wins.
            first_.emplace(entry.caption, entries_.size());
            first_.emplace(entry.guid, entries_.size());
            entries_.push_back(std::move(entry));
        }
    }
    items_.resize(entries_.size());
    read_.assign(entries_.size(), false);
    document.SetPos(before);
}

bool OvXmlEntryIndex::IsCurrent(const OvXmlDocument& document) const
{
    return built_ && revision_ == document.Revision();
}

const OvXmlEntryIndex::Entry* OvXmlEntryIndex::Find(const std::wstring& section) const
{
    const auto found = first_.find(section);
    return found == first_.end() ? nullptr : &entries_[found->second];
}

const std::wstring* OvXmlEntryIndex::FirstContaining(const std::wstring& key) const
{
    if (key.empty())
        return nullptr;
    const std::wstring upperKey = UpperCase(key);
    for (std::size_t i = 0; i < upper_.size(); ++i) {
        if (upper_[i].find(upperKey) == std::wstring::npos)
            continue;
        const Entry& entry = entries_[i / 2];
        return i % 2 == 0 ? &entry.caption : &entry.guid;
    }
    return nullptr;
}

const std::vector<OvXmlEntryIndex::Item>& OvXmlEntryIndex::ItemsOf(const Entry& entry, OvXmlDocument& document)
{
    const std::size_t at = static_cast<std::size_t>(&entry - entries_.data());
    document.SetPos(entry.position);
    if (!read_[at]) {
        std::vector<Item>& items = items_[at];
        // GetChildData undoes the writer's escaping, DecodeText the record's own.
        while (document.FindChildElem())
            items.push_back(Item{OvXmlDocument::DecodeText(document.GetChildData()),
                                 OvXmlDocument::DecodeText(document.GetChildTagName())});
        read_[at] = true;
        document.SetPos(entry.position);
    }
    return items_[at];
}
