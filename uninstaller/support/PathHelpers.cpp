#include "PathHelpers.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <mutex>
#include <vector>

#include "OvInstallLog.h"
#include "RegistryKey.h"

namespace {

// Guards the three strings below. An empty string means not found yet, so a lookup that found
// nothing is tried again on the next call. The mutex is not recursive: code holding it must not
// call another function that locks it.
std::mutex g_foldersMutex;
std::wstring g_tempFolder;
std::wstring g_programFilesFolder;
std::wstring g_desktopFolder;

// Copies path into a MAX_PATH buffer, applies fn and returns the result; paths that
// do not fit come back unchanged. Two spare characters: some shell versions write
// the added backslash and its NUL just past MAX_PATH.
template <typename Fn>
std::wstring WithPathBuffer(const std::wstring& path, Fn fn)
{
    if (path.size() >= MAX_PATH)
        return path;
    wchar_t buffer[MAX_PATH + 2] = {};
    wcsncpy(buffer, path.c_str(), MAX_PATH - 1);
    fn(buffer);
    return buffer;
}

} // namespace

std::wstring FolderOf(const std::wstring& path)
{
    size_t pos = path.rfind(L'\\');
    if (pos == std::wstring::npos)
        return path + L"\\";
    return path.substr(0, pos + 1);
}

std::wstring FileNameOf(const std::wstring& path)
{
    size_t pos = path.rfind(L'\\');
    return pos == std::wstring::npos ? path : path.substr(pos + 1);
}

std::wstring ExtensionOf(const std::wstring& path)
{
    size_t pos = path.rfind(L'.');
    return pos == std::wstring::npos ? std::wstring() : path.substr(pos + 1);
}

std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension)
{
    size_t pos = path.rfind(L'.');
    if (pos == std::wstring::npos || pos == 0)
        return path + extension;
    return path.substr(0, pos) + extension;
}

std::wstring FileTitleOf(const std::wstring& path)
{
    return ReplaceExtension(FileNameOf(path), L"");
}

std::wstring AddBackslash(const std::wstring& path)
{
    return WithPathBuffer(path, [](wchar_t* b) { PathAddBackslashW(b); });
}

std::wstring RemoveBackslash(const std::wstring& path)
{
    return WithPathBuffer(path, [](wchar_t* b) { PathRemoveBackslashW(b); });
}

std::wstring ParentOf(const std::wstring& path)
{
    if (path.empty())
        return path;
    return WithPathBuffer(path, [](wchar_t* b) {
        PathRemoveBackslashW(b);
        PathRemoveFileSpecW(b);
    });
}

bool IsAbsolutePath(const std::wstring& path)
{
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\')
        return (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    return path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
}

std::wstring ExecutablePath()
{
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    buffer[MAX_PATH - 1] = L'\0';
    return buffer;
}

std::wstring ExecutableFolder()
{
    return FolderOf(ExecutablePath());
}

std::wstring TempFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_foldersMutex);
        if (!g_tempFolder.empty())
            return g_tempFolder;
        DWORD needed = GetTempPathW(0, nullptr);
        std::wstring folder;
        if (needed > 0) {
            std::vector<wchar_t> buffer(needed + 1, L'\0');
            DWORD got = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
            if (got > 0 && got < buffer.size())
                folder.assign(buffer.data(), got);
        }
        if (!folder.empty()) {
            g_tempFolder = AddBackslash(folder);
            return g_tempFolder;
        }
    }
    OvInstallLog::Instance()->Error(L"GetTempPath failure");
    return std::wstring();
}

std::wstring ProgramFilesFolder()
{
    std::lock_guard<std::mutex> lock(g_foldersMutex);
    if (!g_programFilesFolder.empty())
        return g_programFilesFolder;
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, true);
    if (!key.Open(L"Software\\Microsoft\\Windows\\CurrentVersion", false))
        return std::wstring();
    std::wstring folder = AddBackslash(key.ReadString(L"ProgramFilesDir (x86)"));
    if (folder.empty() || folder == L"\\")
        folder = AddBackslash(key.ReadString(L"ProgramFilesDir"));
    g_programFilesFolder = folder;
    return folder;
}

std::wstring SpecialFolder(int folderId)
{
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return std::wstring();
    return buffer;
}

std::wstring DesktopFolder()
{
    {
        std::lock_guard<std::mutex> lock(g_foldersMutex);
        if (!g_desktopFolder.empty())
            return g_desktopFolder;
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExW(&version);
#pragma GCC diagnostic pop
        std::wstring folder = SpecialFolder(
            version.dwPlatformId == VER_PLATFORM_WIN32_NT ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOP);
        if (!folder.empty()) {
            g_desktopFolder = folder;
            return folder;
        }
    }
    OvInstallLog::Instance()->Error(L"GetDesktopPath failure");
    return std::wstring();
}
