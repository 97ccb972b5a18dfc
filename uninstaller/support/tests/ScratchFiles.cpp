/*
 * Helpers that give tests real files and folders to work on: a fresh scratch folder, its removal,
 * whole-file reads and writes, and folder links made through the host system. A test gets its
 * folder from MakeScratchFolder, with a trailing backslash so names can be appended directly, and
 * hands it back to RemoveTree at the end. Links need Wine, because they are made by the host's ln
 * with paths that Wine translates.
 */
#include "ScratchFiles.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace testfiles {

namespace {

// The host's path of a Windows path, through Wine's own conversion.
std::wstring UnixPath(const std::wstring& path)
{
    typedef char*(CDECL * ToUnix)(const wchar_t*);
    // Looked up at run time because only Wine's kernel32 exports it. Elsewhere the pointer is
    // null, the path comes back empty and MakeFolderLink returns false.
    const ToUnix toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::wstring();
    char* bytes = toUnix(path.c_str());
    if (!bytes)
        return std::wstring();
    // With a length of -1 the size includes the NUL, which is dropped again at the end.
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes, -1, nullptr, 0);
    std::wstring text(size > 0 ? static_cast<size_t>(size) : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes, -1, &text[0], size);
    // The name was allocated on the process heap and is the caller's to free.
    HeapFree(GetProcessHeap(), 0, bytes);
    if (!text.empty())
        text.pop_back(); // its NUL
    return text;
}

} // namespace

// Returns true only once the link can be seen as a reparse point, so a test may use it straight
// away.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target)
{
    const std::wstring from = UnixPath(target);
    const std::wstring to = UnixPath(link);
    if (from.empty() || to.empty())
        return false;
    // Wine starts a host program the way it starts a Windows one.
    std::wstring commandLine = L"/bin/ln -s \"" + from + L"\" \"" + to + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer rather
    // than a constant.
    if (!CreateProcessW(L"Z:\\bin\\ln", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The exit of a host program is not reported: wait for the link itself.
    for (int i = 0; i < 200; ++i) {
        // 200 tries with a pause of 25 ms give ln about five seconds before this counts as failed.
        const DWORD attributes = GetFileAttributesW(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        Sleep(25);
    }
    return false;
}

// The label "handles" gives "ovtest-handles-", the process id and "-1\" in the temp folder. The
// counter separates calls within one process, even from several threads.
std::wstring MakeScratchFolder(const std::wstring& label)
{
    static std::atomic<int> serial{0};
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"ovtest-" + label + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                          + std::to_wstring(++serial);
    // Clears a folder left by an earlier process that had the same id.
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

// Takes the folder with or without its trailing backslash and goes on past entries it cannot
// delete; nothing is reported.
void RemoveTree(const std::wstring& folder)
{
    std::wstring base = folder;
    if (!base.empty() && base.back() == L'\\')
        base.pop_back();
    // "C:\" has shrunk to "C:" here, 2 characters. The shortest path let through is one like
    // "C:\x", with 4.
    if (base.size() < 4)
        return; // never a drive root
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((base + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            // Following these would recurse into the same folder or its parent.
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = base + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                // A read-only file cannot be deleted, so its attributes are reset first.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Works only on an empty folder, so it follows the loop, and the search handle is closed
    // before it.
    RemoveDirectoryW(base.c_str());
}

// Replaces an existing file, and a partial write counts as failure.
bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// A file that cannot be opened reads as empty, just like one of zero length. Sharing for writing
// allows reading while another handle still has the file open to write.
std::string ReadBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count has to end the loop.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    CloseHandle(file);
    return out;
}

bool IsFolder(const std::wstring& path)
{
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// True for folders as well as files; IsFolder tells them apart.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Minutes that local time is ahead of UTC, negative when behind: 12:00 local at 10:00 UTC gives
// 120.
long long LocalOffsetMinutes()
{
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    FILETIME utcFile, localFile;
    SystemTimeToFileTime(&utc, &utcFile);
    // Both times are converted as if they were UTC, so their difference is the zone's offset.
    SystemTimeToFileTime(&local, &localFile);
    auto minutes = [](const FILETIME& f) {
        // A FILETIME counts steps of 100 ns, and 600,000,000 of them are one minute.
        return static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime)
                                      / 600000000ULL);
    };
    return minutes(localFile) - minutes(utcFile);
}

} // namespace testfiles
