#include "SkinFontTable.h"

#include "SkinInstalledFonts.h"

SkinFontTable::SkinFontTable(const SkinInstalledFonts& installed) : installed_(installed) {}

SkinFontTable::~SkinFontTable()
{
    for (Font& font : fonts_)
        Free(font);
}

HFONT SkinFontTable::Make(const Font& font) const
{
    LOGFONTW lf = {};
    lf.lfHeight = -MulDiv(font.size, dpi_, 96);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = font.underline;
    lf.lfItalic = font.italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    if (font.face.size() < LF_FACESIZE)
        font.face.copy(lf.lfFaceName, font.face.size());
    return CreateFontIndirectW(&lf);
}

void SkinFontTable::Free(Font& font)
{
    if (font.handle)
        DeleteObject(font.handle);
    font.handle = nullptr;
}

int SkinFontTable::Add(const std::wstring& faceNames, int size, bool bold, bool underline, bool italic, bool isDefault)
{
    Font font;
    font.face = installed_.Choose(faceNames);
    font.size = size > 0 && size < 200 ? size : 12;
    font.bold = bold;
    font.underline = underline;
    font.italic = italic;
    font.handle = Make(font);
    fonts_.push_back(font);
    const int index = static_cast<int>(fonts_.size()) - 1;
    if (isDefault || defaultFont_ < 0)
        defaultFont_ = index;
    return index;
}

HFONT SkinFontTable::Get(int index) const
{
    if (index < 0 || index >= static_cast<int>(fonts_.size()))
        index = defaultFont_;
    if (index >= 0 && fonts_[index].handle)
        return fonts_[index].handle;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void SkinFontTable::SetDpi(int dpi)
{
    if (dpi <= 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    for (Font& font : fonts_) {
        Free(font);
        font.handle = Make(font);
    }
}
