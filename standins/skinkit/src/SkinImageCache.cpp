/*
 * Finds the form of a picture that best suits a window's scale and keeps what has been decoded.
 * Get tries the sizes in order and asks Load for each; Load answers from the map, or reads and
 * decodes and stores the outcome, failures too. The map is keyed by file name alone, so SetArchive
 * must empty it when the archive changes.
 */
#include "SkinImageCache.h"

#include "SkinImage.h"
#include "SkinResources.h"

namespace {

// "dir/x.png" with the variant "@150" becomes "dir/x@150.png".
std::wstring Variant(const std::wstring& file, int percent)
{
    const size_t slash = file.find_last_of(L"/\\");
    const size_t dot = file.rfind(L'.');
    // A dot inside a folder name starts no extension: "a.b/x" at 150 becomes "a.b/x@150".
    const size_t at = dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? file.size() : dot;
    return file.substr(0, at) + L"@" + std::to_wstring(percent) + file.substr(at);
}

} // namespace

void SkinImageCache::SetArchive(const std::wstring& archiveName)
{
    if (archiveName != archive_)
        pictures_.clear();
    archive_ = archiveName;
}

std::shared_ptr<SkinImage> SkinImageCache::Load(const std::wstring& file)
{
    auto found = pictures_.find(file);
    if (found != pictures_.end())
        return found->second;
    std::string bytes;
    std::wstring error;
    std::shared_ptr<SkinImage> image;
    const bool read = archive_.empty() ? SkinResources::Instance().ReadPlainFile(file, bytes)
                                       : SkinResources::Instance().ReadArchiveEntry(archive_, file, bytes, error);
    if (read)
        image = SkinImage::Decode(bytes);
    pictures_[file] = image;
    return image;
}

SkinImageCache::Picture SkinImageCache::Get(const std::wstring& file, int scalePercent)
{
    Picture picture;
    if (file.empty())
        return picture;
    // Closest above first, then closest below, then the plain picture.
    const int order[][3] = {{100, 0, 0}, {150, 200, 100}, {200, 150, 100}};
    const int* tries = scalePercent <= 100 ? order[0] : scalePercent <= 150 ? order[1] : order[2];
    for (int i = 0; i < 3 && tries[i]; ++i) {
        const int percent = tries[i];
        std::shared_ptr<SkinImage> image = Load(percent == 100 ? file : Variant(file, percent));
        if (image) {
            // The pointer is borrowed: pictures_ keeps the picture alive until Clear, or
            // SetArchive with another name, empties it.
            picture.image = image.get();
            picture.percent = percent;
            return picture;
        }
    }
    return picture;
}
