#pragma once
#include <map>
#include <memory>
#include <string>

class SkinImage;

// The decoded pictures of one window, from its archive (or, without one, from the
// resource path). A picture may come drawn for higher DPI beside the plain one:
// "x@150.png" and "x@200.png" for 1.5 and 2 times "x.png"; the one closest above the
// window's scale is used, so that it is shrunk rather than blown up.
class SkinImageCache {
public:
    struct Picture {
        SkinImage* image = nullptr;
        // How many picture pixels there are per 100 pixels at 96 DPI: 100, 150, 200.
        int percent = 100;
    };

    void SetArchive(const std::wstring& archiveName);
    const std::wstring& GetArchive() const { return archive_; }
    // The picture `file` for a window at scalePercent (100 at 96 DPI); image is none
    // when no form of it can be read or decoded.
    Picture Get(const std::wstring& file, int scalePercent);
    void Clear() { pictures_.clear(); }

private:
    std::shared_ptr<SkinImage> Load(const std::wstring& file);

    std::wstring archive_;
    // A picture that cannot be read is kept as none, not read again at every paint.
    std::map<std::wstring, std::shared_ptr<SkinImage>> pictures_;
};
