#pragma once

#include <string>
#include <vector>

// One entry of a component's section as the engine reads it: the text before the
// first '=' is the entry's data, the text after it the entry's kind. Kinds are
// compared ignoring case; "FileCopy" is found anywhere in the kind.
class RecordEntry {
public:
    explicit RecordEntry(const std::wstring& text);

    // False for a text without '=': every step skips it.
    bool HasKind() const { return hasKind_; }
    const std::wstring& Text() const { return text_; }
    const std::wstring& Data() const { return data_; }
    const std::wstring& Kind() const { return kind_; }
    // The whole kind equals `upperKind` (given in upper case) ignoring case.
    bool Is(const wchar_t* upperKind) const;
    bool IsFileCopy() const;
    // The number after the kind's first eight characters; 2 when there is none or
    // it does not fit an int.
    int FileFlags() const;
    // The data split at `separator`, empty fields kept.
    std::vector<std::wstring> Fields(wchar_t separator) const;

private:
    std::wstring text_;
    std::wstring data_;
    std::wstring kind_;
    std::wstring upperKind_;
    bool hasKind_ = false;
};

std::vector<RecordEntry> ParseEntries(const std::vector<std::wstring>& texts);
// `text` split at `separator`, empty fields kept (a trailing separator gives a
// trailing empty field).
std::vector<std::wstring> SplitFields(const std::wstring& text, wchar_t separator);
