/*
 * Splits record lines into data and kind once, at construction, so the kind tests of the undo
 * steps only compare strings. The upper-cased copy serves those comparisons, while the original
 * spelling is kept for Kind and FileFlags.
 */
#include "RecordEntry.h"

#include "TextHelpers.h"

#include <locale>
#include <stdexcept>

RecordEntry::RecordEntry(const std::wstring& text) : text_(text)
{
    // Only the first '=' divides: "a=b=REG" gives the data "a" and the kind "b=REG".
    const std::size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        return;
    hasKind_ = true;
    data_ = text.substr(0, equals);
    kind_ = text.substr(equals + 1);
    upperKind_ = kind_;
    const std::locale& classic = std::locale::classic();
    for (wchar_t& c : upperKind_)
        c = std::toupper(c, classic);
}

bool RecordEntry::Is(const wchar_t* upperKind) const
{
    return hasKind_ && upperKind_ == upperKind;
}

bool RecordEntry::IsFileCopy() const
{
    return hasKind_ && upperKind_.find(L"FILECOPY") != std::wstring::npos;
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

std::vector<std::wstring> RecordEntry::Fields(wchar_t separator) const
{
    return SplitFields(data_, separator);
}

std::vector<std::wstring> SplitFields(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    // "a;;b" split at ';' gives "a", "" and "b". Empty text gives one empty field, so the result
    // has at least one element.
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::wstring::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<RecordEntry> ParseEntries(const std::vector<std::wstring>& texts)
{
    std::vector<RecordEntry> entries;
    entries.reserve(texts.size());
    for (const std::wstring& text : texts)
        entries.emplace_back(text);
    return entries;
}
