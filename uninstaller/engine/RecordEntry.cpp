#include "RecordEntry.h"

#include "OvInstallLog.h"
#include "OvUninstallProgress.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

#include <stdexcept>

RecordEntry::RecordEntry(const std::wstring& text) : text_(text)
{
    const std::size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        return;
    hasKind_ = true;
    data_ = text.substr(0, equals);
    kind_ = text.substr(equals + 1);
    row_ = EntryKind::Find(kind_);
    if (row_)
        fields_ = row_->Split(data_);
}

int RecordEntry::FileFlags() const
{
    // "FileCopy12" gives 12 and a bare "FileCopy" gives 2.
    const std::size_t prefix = 8; // "FileCopy"
    if (kind_.size() <= prefix)
        return 2;
    try {
        return TextToInt(kind_.substr(prefix));
    } catch (const std::exception&) {
        return 2;
    }
}

bool RecordEntry::HasAbsolutePath() const
{
    return !row_ || row_->pathField < 0 || IsAbsolutePath(Field(static_cast<std::size_t>(row_->pathField)));
}

std::vector<RecordEntry> ParseEntries(const std::vector<std::wstring>& texts)
{
    std::vector<RecordEntry> entries;
    entries.reserve(texts.size());
    for (const std::wstring& text : texts)
        entries.emplace_back(text);
    return entries;
}

void ForEachEntry(const std::vector<RecordEntry>& entries, EntryStep step,
                  const std::function<void(const RecordEntry&)>& act, const std::wstring& misfitWarning)
{
    for (const RecordEntry& entry : entries) {
        if (!entry.IsFor(step))
            continue;
        const EntryKind& kind = *entry.Row();
        if (kind.advance == EntryAdvance::PerEntry)
            OvUninstallProgress::Instance()->Advance();
        if (!kind.Fits(entry.Fields().size())) {
            OvInstallLog::Instance()->Warning(
                misfitWarning.empty() ? L"Entry with too few fields skipped: " + entry.Text() : misfitWarning);
            continue;
        }
        if (!entry.HasAbsolutePath()) {
            OvInstallLog::Instance()->Warning(L"Entry without an absolute path skipped: " + entry.Text());
            continue;
        }
        act(entry);
    }
}
