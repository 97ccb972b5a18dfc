/*
 * Keeps the process-wide module handle, resource folder and table of opened archives behind one
 * instance. Names are simply appended to the folder, so SetResourcePath has to run before the
 * reads that depend on it. Archive reads open an archive on first use and find it again by its
 * full path until CloseArchives; plain files are opened and closed on each call.
 */
#include "SkinResources.h"

#include "SkinArchive.h"

SkinResources& SkinResources::Instance()
{
    static SkinResources resources;
    return resources;
}

HINSTANCE SkinResources::GetInstance() const
{
    return instance_ ? instance_ : GetModuleHandleW(nullptr);
}

void SkinResources::SetResourcePath(const std::wstring& path)
{
    std::wstring p = path;
    if (!p.empty() && p.back() != L'\\' && p.back() != L'/')
        p += L'\\';
    resourcePath_ = p;
}

bool SkinResources::ReadArchiveEntry(const std::wstring& archiveName, const std::wstring& entry, std::string& data,
                                     std::wstring& error)
{
    const std::wstring path = resourcePath_ + archiveName;
    std::shared_ptr<SkinArchive>& archive = archives_[path];
    if (!archive) {
        auto opened = std::make_shared<SkinArchive>();
        if (!opened->Open(path, error)) {
            // The lookup above has already inserted an empty entry; erasing it keeps failed paths
            // out of the table.
            archives_.erase(path);
            return false;
        }
        archive = opened;
    }
    if (!archive->Read(entry, data, error)) {
        error += L" (" + path + L")";
        return false;
    }
    return true;
}

bool SkinResources::ReadPlainFile(const std::wstring& name, std::string& bytes) const
{
    HANDLE file =
        CreateFileW((resourcePath_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, nullptr), got = 0;
    bool ok = size != INVALID_FILE_SIZE && size < (64u << 20);
    if (ok) {
        bytes.resize(size);
        // An empty file succeeds without a read, and a short read counts as failure.
        ok = size == 0 || (ReadFile(file, &bytes[0], size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    return ok;
}

void SkinResources::CloseArchives()
{
    archives_.clear();
}
