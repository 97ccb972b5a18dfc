#include "EntryKind.h"

#include "TextHelpers.h"

#include <locale>
#include <stdexcept>

namespace {

const EntryKind kRows[] = {
#include "EntryKindRows.inc"
};

std::wstring Upper(const std::wstring& text)
{
    std::wstring upper = text;
    const std::locale& classic = std::locale::classic();
    for (wchar_t& c : upper)
        c = std::toupper(c, classic);
    return upper;
}

struct UpperRow {
    std::wstring name;
    const EntryKind* row;
};

// The names upper-cased once: every entry of a large record is looked up.
const std::vector<UpperRow>& UpperRows()
{
    static const std::vector<UpperRow> rows = [] {
        std::vector<UpperRow> made;
        for (const EntryKind& row : EntryKind::All())
            made.push_back({Upper(row.name), &row});
        return made;
    }();
    return rows;
}

} // namespace

const wchar_t kRecordX64Field[] = L"\x7f"
                                  L"x64";

const std::vector<EntryKind>& EntryKind::All()
{
    static const std::vector<EntryKind> rows(std::begin(kRows), std::end(kRows));
    return rows;
}

const EntryKind* EntryKind::Find(const std::wstring& kind)
{
    const std::wstring upper = Upper(kind);
    for (const UpperRow& row : UpperRows()) {
        if (!row.row->contained && upper == row.name)
            return row.row;
    }
    for (const UpperRow& row : UpperRows()) {
        if (row.row->contained && upper.find(row.name) != std::wstring::npos)
            return row.row;
    }
    return nullptr;
}

std::wstring EntryKind::Compose(const std::wstring& kind, const std::vector<std::wstring>& fields)
{
    return ComposeData(kind, fields) + L"=" + kind;
}

std::wstring EntryKind::ComposeData(const std::wstring& kind, const std::vector<std::wstring>& fields)
{
    const EntryKind* row = Find(kind);
    if (!row)
        throw std::invalid_argument("no entry kind " + ToUtf8(kind));
    if (!row->Fits(fields.size()))
        throw std::invalid_argument("wrong number of fields for " + ToUtf8(kind));
    std::wstring data;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            data += row->separator;
        data += fields[i];
    }
    return data;
}

bool EntryKind::Fits(std::size_t count) const
{
    if (fields == 0)
        return true;
    const std::size_t needed = static_cast<std::size_t>(fields);
    return exactFields ? count == needed : count >= needed;
}

std::vector<std::wstring> EntryKind::Split(const std::wstring& data) const
{
    if (separator == L'\0')
        return {data};
    return SplitFields(data, separator);
}
