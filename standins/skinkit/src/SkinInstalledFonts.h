#pragma once
#include <string>
#include <unordered_set>
#include <vector>

// The font families installed on the system, asked for once per process: a skin may
// list any number of faces, and asking the system per face would cost a font
// enumeration each. Names compare without regard to letter case, as GDI's do.
class SkinInstalledFonts {
public:
    // The system's families, enumerated on first use.
    static const SkinInstalledFonts& System();
    // A fixed list (tests).
    explicit SkinInstalledFonts(const std::vector<std::wstring>& families);

    bool Has(const std::wstring& face) const;
    // The face a list such as "Microsoft YaHei;WenQuanYi Micro Hei" (";" or ","
    // between names, spaces around them ignored) stands for: the first installed
    // one, else the first one named (GDI then substitutes as it does for any absent
    // face). Names too long for a LOGFONT are never chosen.
    std::wstring Choose(const std::wstring& faceNames) const;

private:
    SkinInstalledFonts() = default;
    static std::wstring Key(const std::wstring& face);

    std::unordered_set<std::wstring> families_;
};
