#pragma once
#include <windows.h>

#include <string>
#include <vector>

class SkinInstalledFonts;

// The fonts of one window, numbered in the skin's order. Sizes are given in pixels
// at 96 DPI and made for the window's DPI; SetDpi makes them again for another.
class SkinFontTable {
public:
    explicit SkinFontTable(const SkinInstalledFonts& installed);
    ~SkinFontTable();
    SkinFontTable(const SkinFontTable&) = delete;
    SkinFontTable& operator=(const SkinFontTable&) = delete;

    // The index of the new font. The first font is the default one until a later one
    // says isDefault.
    int Add(const std::wstring& faceNames, int size, bool bold, bool underline, bool italic, bool isDefault);
    // The font at index; -1 or an unknown index gives the default font, and a table
    // without fonts the system's GUI font.
    HFONT Get(int index) const;
    int Count() const { return static_cast<int>(fonts_.size()); }
    void SetDpi(int dpi);

private:
    struct Font {
        std::wstring face;
        int size = 12;
        bool bold = false;
        bool underline = false;
        bool italic = false;
        HFONT handle = nullptr;
    };
    HFONT Make(const Font& font) const;
    void Free(Font& font);

    const SkinInstalledFonts& installed_;
    std::vector<Font> fonts_;
    int defaultFont_ = -1;
    int dpi_ = 96;
};
