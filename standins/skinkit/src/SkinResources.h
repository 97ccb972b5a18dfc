#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>

class SkinArchive;

// Where every window of the process reads its skin from: the program's instance, the
// folder of the resource archives and skin files, and the archives opened so far,
// kept in memory until CloseArchives. User-interface thread only.
class SkinResources {
public:
    static SkinResources& Instance();

    void SetInstance(HINSTANCE instance) { instance_ = instance; }
    // The instance given, or the program's own module.
    HINSTANCE GetInstance() const;
    // A trailing backslash is added when missing.
    void SetResourcePath(const std::wstring& path);
    const std::wstring& GetResourcePath() const { return resourcePath_; }

    // An entry of the archive archiveName in the resource path; the archive stays
    // open. False with error set (naming the archive) on failure; data is then
    // unspecified.
    bool ReadArchiveEntry(const std::wstring& archiveName, const std::wstring& entry, std::string& data,
                          std::wstring& error);
    // A plain file of the resource path, whole. False when it is missing, cannot be
    // read or is larger than any skin part plausibly is (64 MiB).
    bool ReadPlainFile(const std::wstring& name, std::string& bytes) const;
    void CloseArchives();

private:
    SkinResources() = default;

    HINSTANCE instance_ = nullptr;
    std::wstring resourcePath_;
    std::map<std::wstring, std::shared_ptr<SkinArchive>> archives_;
};
