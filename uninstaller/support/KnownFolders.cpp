#include "KnownFolders.h"

#include "PathHelpers.h"
#include "RegistryKey.h"
#include "TextHelpers.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

const wchar_t kCurrentVersion[] = L"Software\\Microsoft\\Windows\\CurrentVersion";
const wchar_t kProfileList[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
const wchar_t kSystemEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

std::wstring Expanded(const std::wstring& text)
{
    if (text.find(L'%') == std::wstring::npos)
        return text;
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0)
        return text;
    std::wstring out(needed, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), &out[0], needed);
    if (written == 0 || written > needed)
        return text;
    out.resize(written - 1);
    return out;
}

// A folder value, written as REG_SZ or as REG_EXPAND_SZ, with its variables expanded.
std::wstring ReadFolder(const RegistryKey& key, const wchar_t* name)
{
    return Expanded(key.ReadString(name) + key.ReadExpandString(name));
}

void AddKnownFolder(std::vector<std::wstring>& folders, const KNOWNFOLDERID& id, HANDLE token)
{
    PWSTR path = nullptr;
    // Never created or checked: only where it is, or would be.
    if (SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, token, &path) == S_OK && path && path[0])
        folders.push_back(path);
    CoTaskMemFree(path);
}

// Every folder the shell's known-folder manager lists, for this user and for the
// default profile new users start from; the common ones come with both.
void AddShellFolders(std::vector<std::wstring>& folders)
{
    // The first use may come on a worker thread that has no COM yet.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IKnownFolderManager* manager = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, IID_IKnownFolderManager,
                                   reinterpret_cast<void**>(&manager)))) {
        KNOWNFOLDERID* ids = nullptr;
        UINT count = 0;
        if (SUCCEEDED(manager->GetFolderIds(&ids, &count)) && ids) {
            for (UINT i = 0; i < count; ++i) {
                AddKnownFolder(folders, ids[i], nullptr);
                AddKnownFolder(folders, ids[i], reinterpret_cast<HANDLE>(-1));
            }
        }
        CoTaskMemFree(ids);
        manager->Release();
    }
    // Asked one by one too, in case the manager is not there.
    const KNOWNFOLDERID* const essential[] = {
        &FOLDERID_Windows,
        &FOLDERID_System,
        &FOLDERID_SystemX86,
        &FOLDERID_ProgramFiles,
        &FOLDERID_ProgramFilesX86,
        &FOLDERID_ProgramFilesCommon,
        &FOLDERID_ProgramFilesCommonX86,
        &FOLDERID_ProgramData,
        &FOLDERID_UserProfiles,
        &FOLDERID_Public,
        &FOLDERID_PublicDesktop,
        &FOLDERID_PublicDocuments,
        &FOLDERID_Profile,
        &FOLDERID_Desktop,
        &FOLDERID_Documents,
        &FOLDERID_RoamingAppData,
        &FOLDERID_LocalAppData,
        &FOLDERID_LocalAppDataLow,
        &FOLDERID_StartMenu,
        &FOLDERID_Programs,
        &FOLDERID_Startup,
        &FOLDERID_CommonStartMenu,
        &FOLDERID_CommonPrograms,
        &FOLDERID_CommonStartup,
        &FOLDERID_Fonts,
    };
    for (const KNOWNFOLDERID* id : essential)
        AddKnownFolder(folders, *id, nullptr);
    if (SUCCEEDED(com))
        CoUninitialize();
}

// The program folders as the registry names them, in both views: a 32-bit process
// is not told where the 64-bit ones are.
void AddProgramFolders(std::vector<std::wstring>& folders)
{
    const wchar_t* const names[] = {L"ProgramFilesDir", L"ProgramFilesDir (x86)", L"ProgramW6432Dir",
                                    L"CommonFilesDir",  L"CommonFilesDir (x86)",  L"CommonW6432Dir"};
    for (REGSAM view : {REGSAM(KEY_WOW64_32KEY), REGSAM(KEY_WOW64_64KEY)}) {
        RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ | view, true);
        if (!key.OpenForRead(kCurrentVersion))
            continue;
        for (const wchar_t* name : names) {
            const std::wstring value = ReadFolder(key, name);
            if (!value.empty())
                folders.push_back(value);
        }
    }
}

// The profiles folder, the public and default profiles and every user's profile root.
void AddProfiles(std::vector<std::wstring>& folders)
{
    RegistryKey list(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_64KEY, true);
    if (!list.OpenForRead(kProfileList))
        return;
    for (const wchar_t* name : {L"ProfilesDirectory", L"Public", L"Default", L"ProgramData"}) {
        const std::wstring value = ReadFolder(list, name);
        if (!value.empty())
            folders.push_back(value);
    }
    for (const std::wstring& sid : list.EnumSubkeyNames()) {
        RegistryKey profile(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_64KEY, true);
        if (!profile.OpenForRead(std::wstring(kProfileList) + L"\\" + sid))
            continue;
        const std::wstring path = ReadFolder(profile, L"ProfileImagePath");
        if (!path.empty())
            folders.push_back(path);
    }
}

// The Temp folders: this process's, and the system's and the user's as the
// environment names them.
void AddTempFolders(std::vector<std::wstring>& folders)
{
    const std::wstring temp = TempFolder();
    if (!temp.empty())
        folders.push_back(temp);
    struct Source {
        HKEY root;
        const wchar_t* key;
    } sources[] = {{HKEY_LOCAL_MACHINE, kSystemEnvironment}, {HKEY_CURRENT_USER, L"Environment"}};
    for (const Source& source : sources) {
        RegistryKey key(source.root, KEY_READ, true);
        if (!key.OpenForRead(source.key))
            continue;
        for (const wchar_t* name : {L"TEMP", L"TMP"}) {
            const std::wstring value = ReadFolder(key, name);
            if (!value.empty())
                folders.push_back(value);
        }
    }
}

void AddSystemFolders(std::vector<std::wstring>& folders)
{
    typedef UINT(WINAPI * FolderQuery)(LPWSTR, UINT);
    wchar_t buffer[MAX_PATH + 1] = {};
    for (FolderQuery ask : std::initializer_list<FolderQuery>{&GetWindowsDirectoryW, &GetSystemWindowsDirectoryW,
                                                              &GetSystemDirectoryW, &GetSystemWow64DirectoryW}) {
        const UINT length = ask(buffer, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            folders.push_back(std::wstring(buffer, length));
    }
}

} // namespace

const KnownFolders& KnownFolders::Instance()
{
    static const KnownFolders folders(FromSystem());
    return folders;
}

std::vector<std::wstring> KnownFolders::FromSystem()
{
    std::vector<std::wstring> folders;
    AddShellFolders(folders);
    AddProgramFolders(folders);
    AddProfiles(folders);
    AddTempFolders(folders);
    AddSystemFolders(folders);
    return folders;
}

KnownFolders::KnownFolders(const std::vector<std::wstring>& folders)
{
    for (const std::wstring& folder : folders) {
        std::wstring path = Normalised(folder);
        // A virtual folder has no place in the file system.
        if (path.size() < 2 || path.find(L"::") != std::wstring::npos)
            continue;
        // The folder and everything above it, up to its root.
        for (;;) {
            if (!protected_.insert(path).second)
                break;
            const std::wstring parent = Normalised(ParentOf(path));
            if (parent.empty() || parent.size() >= path.size())
                break;
            path = parent;
        }
    }
}

bool KnownFolders::IsKnownOrAncestor(const std::wstring& folder) const
{
    const std::wstring path = Normalised(folder);
    return !path.empty() && protected_.count(path) != 0;
}

std::wstring KnownFolders::Normalised(const std::wstring& folder)
{
    if (folder.empty())
        return std::wstring();
    std::wstring path = folder;
    // The prefix that turns off Windows' own path parsing names the same folder.
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        path = L"\\\\" + path.substr(8);
    else if (path.compare(0, 4, L"\\\\?\\") == 0)
        path = path.substr(4);
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed > 0) {
        std::wstring full(needed, L'\0');
        const DWORD written = GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
        if (written > 0 && written < needed) {
            full.resize(written);
            path = full;
        }
    }
    // A short name of an existing folder: its long form is the one compared.
    if (path.find(L'~') != std::wstring::npos) {
        const DWORD longNeeded = GetLongPathNameW(path.c_str(), nullptr, 0);
        if (longNeeded > 0) {
            std::wstring longPath(longNeeded, L'\0');
            const DWORD written = GetLongPathNameW(path.c_str(), &longPath[0], longNeeded);
            if (written > 0 && written < longNeeded) {
                longPath.resize(written);
                path = longPath;
            }
        }
    }
    // "C:\" keeps its backslash; every other folder loses a trailing one.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return UpperCase(path);
}
