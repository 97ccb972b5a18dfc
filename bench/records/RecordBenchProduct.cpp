/*
 * Writes the record file of one made-up product and, for the XML format, its Uninstall registry
 * key, and removes them when the object is destroyed. The constructor stops at the first failure
 * and leaves ready_ false, so a caller has to check Ready() before timing anything with the paths.
 */
#include "RecordBenchProduct.h"

#include <windows.h>

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    // CloseHandle stands first so that the handle is closed even after a failed or short write.
    return CloseHandle(file) && ok;
}

} // namespace

RecordBenchProduct::RecordBenchProduct(const std::wstring& folder, const std::wstring& productKey, Format format,
                                       const std::string& recordBytes)
    : keyPath_(kUninstallRoot + productKey), executablePath_(folder + productKey + L".exe"),
      recordPath_(folder + productKey + (format == Format::kXml ? L".xml" : L".isu"))
{
    if (!WriteWholeFile(recordPath_, recordBytes))
        return;
    if (format == Format::kXml) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
            return;
        // Set as soon as the key exists, so the destructor deletes it even when the value below
        // cannot be set.
        wroteKey_ = true;
        const DWORD international = 1;
        const LONG set = RegSetValueExW(key, L"IsInter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&international),
                                        sizeof international);
        RegCloseKey(key);
        if (set != ERROR_SUCCESS)
            return;
    }
    ready_ = true;
}

RecordBenchProduct::~RecordBenchProduct()
{
    DeleteFileW(recordPath_.c_str());
    if (wroteKey_)
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, keyPath_.c_str());
}
