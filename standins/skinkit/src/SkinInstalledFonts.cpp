/*
 * Holds the installed font families as a set of lower-cased names and picks a face from a skin's
 * list by looking names up there. System enumerates the families once and builds the shared set;
 * Choose splits a list, trims each name and asks Has. The constructor and Has must fold names with
 * the same Key, or lookups fail.
 */
#include "SkinInstalledFonts.h"

#include <windows.h>

namespace {

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list)
{
    reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(font->lfFaceName);
    // Zero would end the enumeration after the first family.
    return 1;
}

std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

const SkinInstalledFonts& SkinInstalledFonts::System()
{
    static const SkinInstalledFonts installed = [] {
        // One enumeration of every family in every character set.
        std::vector<std::wstring> families;
        LOGFONTW any = {};
        // With an empty face name, this value makes GDI report a family once per character set;
        // the set drops the repeats.
        any.lfCharSet = DEFAULT_CHARSET;
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesExW(dc, &any, AddFamily, reinterpret_cast<LPARAM>(&families), 0);
        ReleaseDC(nullptr, dc);
        return SkinInstalledFonts(families);
    }();
    return installed;
}

SkinInstalledFonts::SkinInstalledFonts(const std::vector<std::wstring>& families)
{
    for (const std::wstring& family : families)
        families_.insert(Key(family));
}

std::wstring SkinInstalledFonts::Key(const std::wstring& face)
{
    std::wstring key = face;
    if (!key.empty())
        CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

bool SkinInstalledFonts::Has(const std::wstring& face) const
{
    return !face.empty() && face.size() < LF_FACESIZE && families_.count(Key(face)) != 0;
}

std::wstring SkinInstalledFonts::Choose(const std::wstring& faceNames) const
{
    std::wstring first;
    size_t start = 0;
    for (;;) {
        const size_t end = faceNames.find_first_of(L";,", start);
        const std::wstring candidate =
            Trimmed(faceNames.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (Has(candidate))
            return candidate;
        // An empty name leaves first empty, so ";;Arial" still yields Arial when that is not
        // installed.
        if (first.empty() && candidate.size() < LF_FACESIZE)
            first = candidate;
        if (end == std::wstring::npos)
            return first;
        start = end + 1;
    }
}
