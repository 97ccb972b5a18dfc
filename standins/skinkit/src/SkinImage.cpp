#include "SkinImage.h"

#include <objidl.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <gdiplus.h>

#include <cstring>
#include <new>

#include "GdiplusSession.h"
#include "SkinPictureHeader.h"

SkinImage::~SkinImage()
{
    if (bitmap_)
        DeleteObject(bitmap_);
}

std::shared_ptr<SkinImage> SkinImage::Decode(const std::string& bytes)
{
    std::wstring reason;
    return Decode(bytes, reason);
}

std::shared_ptr<SkinImage> SkinImage::Decode(const std::string& bytes, std::wstring& reason)
{
    SkinPictureHeader header;
    if (!header.Check(bytes, reason))
        return nullptr;
    try {
        return DecodeChecked(bytes, header.Width(), header.Height(), reason);
    } catch (const std::bad_alloc&) {
        reason = L"there is not enough memory for the picture";
        return nullptr;
    }
}

std::shared_ptr<SkinImage> SkinImage::DecodeChecked(const std::string& bytes, int expectedWidth, int expectedHeight,
                                                    std::wstring& reason)
{
    reason = L"the system cannot decode the picture";
    if (!GdiplusSession::Start())
        return nullptr;
    // Made first: from here on nothing allocates in a way that throws.
    std::shared_ptr<SkinImage> made(new SkinImage());
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory)
        return nullptr;
    void* target = GlobalLock(memory);
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return nullptr;
    }
    std::shared_ptr<SkinImage> image;
    {
        Gdiplus::Bitmap picture(stream);
        int width = static_cast<int>(picture.GetWidth());
        int height = static_cast<int>(picture.GetHeight());
        Gdiplus::BitmapData data;
        Gdiplus::Rect all(0, 0, width, height);
        // The decoder must see what the header said; anything else is not the picture checked.
        if (picture.GetLastStatus() == Gdiplus::Ok && width == expectedWidth && height == expectedHeight
            && picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = -height; // top-down rows, as GDI+ gives them
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            if (bitmap) {
                for (int y = 0; y < height; ++y) {
                    std::memcpy(static_cast<char*>(bits) + y * width * 4,
                                static_cast<const char*>(data.Scan0) + y * data.Stride, width * 4);
                }
                made->bitmap_ = bitmap;
                made->width_ = width;
                made->height_ = height;
                image = made;
                reason.clear();
            }
            picture.UnlockBits(&data);
        }
    }
    stream->Release();
    return image;
}

void SkinImage::Draw(HDC hdc, const RECT& dest, const RECT& source) const
{
    RECT src = source;
    if (src.left < 0)
        src.left = 0;
    if (src.top < 0)
        src.top = 0;
    if (src.right > width_)
        src.right = width_;
    if (src.bottom > height_)
        src.bottom = height_;
    if (src.right <= src.left || src.bottom <= src.top || dest.right <= dest.left || dest.bottom <= dest.top)
        return;
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap_);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(hdc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, memory, src.left, src.top,
               src.right - src.left, src.bottom - src.top, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
}
