#pragma once

#include "EntryKind.h"

#include <functional>
#include <string>
#include <vector>

// One entry of a component's section as the engine reads it: the text before the
// first '=' is the entry's data, the text after it the entry's kind, which names
// the row of the entry vocabulary (EntryKind) that says which step undoes it and
// how its data splits into fields.
class RecordEntry {
public:
    explicit RecordEntry(const std::wstring& text);

    // False for a text without '=': every step skips it.
    bool HasKind() const { return hasKind_; }
    const std::wstring& Text() const { return text_; }
    const std::wstring& Data() const { return data_; }
    const std::wstring& Kind() const { return kind_; }
    // The vocabulary's row for the kind; none for kinds no step handles.
    const EntryKind* Row() const { return row_; }
    bool IsFor(EntryStep step) const { return row_ && row_->step == step; }
    // The number after the kind's first eight characters; 2 when there is none or
    // it does not fit an int.
    int FileFlags() const;
    // The data split at the kind's separator, empty fields kept; all of the data
    // for a kind without one.
    const std::vector<std::wstring>& Fields() const { return fields_; }
    const std::wstring& Field(std::size_t index) const { return fields_[index]; }
    // False when the field the kind names as its path is not an absolute path:
    // resolved against the uninstaller's working folder, it would name whatever lies
    // there. True for kinds that name no path. Only for an entry whose fields fit.
    bool HasAbsolutePath() const;

private:
    std::wstring text_;
    std::wstring data_;
    std::wstring kind_;
    const EntryKind* row_ = nullptr;
    std::vector<std::wstring> fields_;
    bool hasKind_ = false;
};

std::vector<RecordEntry> ParseEntries(const std::vector<std::wstring>& texts);

// One step's turn over a component's entries: every entry of a kind the step
// handles, in record order, counts its progress step when its kind counts one per
// entry, and then goes to `act`, unless its fields do not fit its kind or the path
// it names is not absolute: such an entry is skipped after a warning line
// (`misfitWarning` for fields that do not fit, when given).
void ForEachEntry(const std::vector<RecordEntry>& entries, EntryStep step,
                  const std::function<void(const RecordEntry&)>& act, const std::wstring& misfitWarning = L"");
