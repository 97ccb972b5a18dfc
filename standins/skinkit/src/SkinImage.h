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

    // None when the bytes are not a picture GDI+ can read.
    static std::shared_ptr<SkinImage> Decode(const std::string& bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws the part source of the picture stretched over dest.
    void Draw(HDC hdc, const RECT& dest, const RECT& source) const;

private:
    SkinImage() = default;

    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
