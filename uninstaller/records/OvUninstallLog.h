#pragma once
// An install record: the installer's list of what it did, one section per
// component (named by the component's ident), each section an ordered list of
// entries. Entries are handed out as "key=value" strings; callers split them at
// the first '='. The INI and the XML form look the same through this class, so
// the model and the engine never know which one they read.
#include <cstddef>
#include <string>
#include <vector>

class OvUninstallLog {
public:
    virtual ~OvUninstallLog();

    // Makes `section` the one that following SetValue calls write into.
    virtual void OpenSection(const std::wstring& section) = 0;
    // The value of `key` in `section`, or `defaultValue` when either is absent.
    virtual std::wstring GetValue(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& defaultValue) = 0;
    // Writes into the section chosen by the last OpenSection (memory only).
    virtual void SetValue(const std::wstring& key, const std::wstring& value) = 0;
    // "key=value" strings in record order; empty when the section is absent.
    virtual std::vector<std::wstring> GetSectionEntries(const std::wstring& section) = 0;
    virtual std::vector<std::wstring> GetSectionNames() = 0;
    virtual bool IsEmpty() = 0;
    // Writes the whole record back to its file; failures are only logged.
    virtual void Save() = 0;
    // Memory only; Save makes it last.
    virtual void RemoveSection(const std::wstring& section) = 0;
    // The section under which the component `ident` is recorded (empty when none).
    // The INI form also reports through `is64Bit` whether the component was
    // installed for 64-bit Windows; `caption` is accepted for the callers' sake.
    virtual std::wstring GetRealIdent(const std::wstring& ident, const std::wstring& caption, bool& is64Bit) = 0;
    // Only records for which this is false are ever written to.
    virtual bool IsXmlFormat() = 0;
    // Number of entries in the section; 0 when it is absent.
    virtual std::size_t GetEntryCount(const std::wstring& section) = 0;
    // Gives the first entry of `section` whose key (the text before '=') is `key`
    // the value (the text after '=') `kind`, in its place: nothing else moves.
    // False, with the record unchanged, when the section or the key is absent.
    // Memory only; Save makes it last.
    virtual bool SetEntryKind(const std::wstring& section, const std::wstring& key, const std::wstring& kind) = 0;
    // Removes the first entry of `section` whose key is `key` and whose value is
    // `kind`; the others stay in their order. False, with the record unchanged, when
    // there is none. Memory only; Save makes it last.
    virtual bool RemoveEntry(const std::wstring& section, const std::wstring& key, const std::wstring& kind) = 0;

    // Notes the uninstaller keeps in the record while a removal is under way, so
    // that a run started again after a kill goes on from what the killed one did.
    // A note is a key and a kind, like an entry, kept apart from the sections: no
    // section lists them and no component is made of them, while IsEmpty is false
    // as long as the record holds one. A key holds one note; noting it again
    // gives it the new kind. Memory only; Save makes them last.
    //
    // The notes as "key=kind" strings, in the order first noted.
    virtual std::vector<std::wstring> GetNotes() = 0;
    virtual void AddNote(const std::wstring& key, const std::wstring& kind) = 0;
    virtual void RemoveNotes() = 0;
};
