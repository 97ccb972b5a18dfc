#pragma once
#include <map>
#include <string>

// The process-wide multi-language table: texts by id, filled from the skins'
// MultiLanguage elements; a later definition of an id replaces the earlier one.
class SkinLanguageTable {
public:
    static SkinLanguageTable& Instance();

    // None for an id never defined; valid until the id is defined again or the table
    // is emptied.
    const wchar_t* Get(int id) const;
    void Set(int id, const std::wstring& text) { texts_[id] = text; }
    void Clear() { texts_.clear(); }

private:
    SkinLanguageTable() = default;

    std::map<int, std::wstring> texts_;
};
