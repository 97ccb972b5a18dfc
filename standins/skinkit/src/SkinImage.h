#pragma once
#include <windows.h>

#include <memory>
#include <string>

// A picture decoded by GDI+ (PNG, BMP, JPEG ...) into a 32-bit premultiplied bitmap
// that GDI draws with its alpha channel.
class SkinImage {
public:
    ~SkinImage();
    SkinImage(const SkinImage&) = delete;
    SkinImage& operator=(const SkinImage&) = delete;

    // None when the bytes are not a picture a skin takes (SkinPictureHeader, checked
    // before GDI+ sees them) or GDI+ cannot read them; reason then says why.
    static std::shared_ptr<SkinImage> Decode(const std::string& bytes);
    static std::shared_ptr<SkinImage> Decode(const std::string& bytes, std::wstring& reason);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws the part source of the picture stretched over dest.
    void Draw(HDC hdc, const RECT& dest, const RECT& source) const;

private:
    SkinImage() = default;
    static std::shared_ptr<SkinImage> DecodeChecked(const std::string& bytes, int expectedWidth, int expectedHeight,
                                                    std::wstring& reason);

    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
