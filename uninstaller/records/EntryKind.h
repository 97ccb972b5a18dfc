#pragma once
// The vocabulary of install records: every kind of entry the uninstaller undoes,
// with the step that undoes it and how its data is laid out. The rows come from
// entry-kinds.tsv, the one table the engine, the previewer, the benchmarks and the
// end-to-end tools share.
#include <cstddef>
#include <string>
#include <vector>

// The engine's steps, in the order a component runs them.
enum class EntryStep {
    ReadOldVersion,
    Environment,
    IniValues,
    Programs,
    Shortcuts,
    RegistryValues,
    RegistryKeys,
    Files,
    Folders,
};

// Where a registry entry is undone.
enum class EntryViews {
    None,
    OwnAnd64, // the program's own (32-bit) view, and the 64-bit view for a 64-bit component
    Only32,   // the 32-bit view, whatever the component
};

// How an entry counts on the progress object.
enum class EntryAdvance {
    None,
    PerEntry,      // one step per entry, counted before it is acted on
    PerWorkerItem, // one per item the step's worker handles
};

// What a run started again after a kill may do with an entry the killed run had
// begun.
enum class EntryRepeat {
    Reads,          // changes nothing
    Repeatable,     // what it removes is gone by then; nothing more happens
    Once,           // must happen at most once: it leaves the record before it is carried out
    OnceWhenShared, // a shared file's count is lowered at most once; a private file is repeatable
    ResetOnce,      // writes back what it wrote before; the file it first empties is emptied once
                    // in a removal, which the record notes (RunNotes)
};

struct EntryKind {
    const wchar_t* name; // as the installer writes it
    EntryStep step;
    bool contained;    // found anywhere in an entry's kind ("FileCopy3"), not only as all of it
    wchar_t separator; // between the data's fields; L'\0' when the data is one path
    int fields;        // the fields the step reads; 0 for a list of any length
    bool exactFields;  // exactly `fields`, not at least
    int pathField;     // the field naming a file or folder, which must be absolute; -1 for none
    EntryViews views;
    EntryAdvance advance;
    EntryRepeat repeat;

    // The row for an entry's kind text, compared ignoring case: first a row equal to
    // all of it, then one it contains. None for kinds no step handles (the
    // component's own entries, "MainApp", anything unknown).
    static const EntryKind* Find(const std::wstring& kind);
    static const std::vector<EntryKind>& All();
    // An entry for a record, as its writer puts it: the fields joined by the kind's
    // separator, "=", and `kind` (which may carry more, as "FileCopy3" does).
    // Throws std::invalid_argument for a kind no row names or fields that do not fit.
    static std::wstring Compose(const std::wstring& kind, const std::vector<std::wstring>& fields);
    // The data part of that entry alone (an XML record names the kind apart).
    static std::wstring ComposeData(const std::wstring& kind, const std::vector<std::wstring>& fields);

    // Whether `count` fields are what the step needs.
    bool Fits(std::size_t count) const;
    // The data split at the separator, empty fields kept; all of it for a path kind.
    std::vector<std::wstring> Split(const std::wstring& data) const;
};

// The component's own entry in its section (its tree path) may carry further fields
// after the path, each introduced by this mark.
const wchar_t kRecordFieldMark = L'\x7F';
// The field that marks a component installed for 64-bit Windows, mark included.
extern const wchar_t kRecordX64Field[];
