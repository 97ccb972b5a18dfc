#include "LockedFiles.h"

#include "FileHelpers.h"
#include "PathHelpers.h"
#include "ScopedHandle.h"
#include "TextHelpers.h"

#include <windows.h>

#include <mutex>
#include <set>

namespace {

// Scratch folders this process made; only those are removed at restart.
std::mutex g_createdLock;
std::set<std::wstring> g_created;
// Files moved aside by this process; under g_createdLock too.
std::vector<std::wstring> g_moved;

// What a directory search finds under the exact name: 0 nothing, 1 a file, 2 a folder.
int FoundAs(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    if (!FindHandle(FindFirstFileW(path.c_str(), &found)))
        return 0;
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 2 : 1;
}

} // namespace

std::vector<std::wstring> FilesMovedAsideForRestart()
{
    std::lock_guard<std::mutex> guard(g_createdLock);
    return g_moved;
}

std::wstring LockedFilesFolderName()
{
    static const std::wstring name = L"TarvenneInstallSetup" + TimeStampText();
    return name;
}

bool MoveLockedFileAside(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::wstring temp = TempFolder();
    const std::wstring base = !temp.empty() && temp[0] == path[0] ? temp : ParentOf(ParentOf(path)) + L"\\";
    const std::wstring folder = base + LockedFilesFolderName() + L"\\";
    // Everything is registered for deletion at restart before it exists: a kill
    // after the folder is made or the file is moved must not leave either for good.
    // Windows takes a registration for a name that is not there yet.
    bool createdHere = false;
    {
        std::lock_guard<std::mutex> guard(g_createdLock);
        if (FoundAs(RemoveBackslash(folder)) != 2) {
            MoveFileExW(RemoveBackslash(folder).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
            if (CreateFolderTree(folder))
                g_created.insert(folder);
        }
        createdHere = g_created.count(folder) != 0;
    }
    const std::wstring stem = folder + L"~" + FileTitleOf(path);
    const std::wstring extension = L"." + ExtensionOf(path);
    std::wstring target;
    for (unsigned counter = 1;; ++counter) {
        target = stem + UnsignedText(counter) + extension;
        // Taken only by a file: a folder of that name does not count.
        if (FoundAs(target) != 1)
            break;
    }
    MoveFileExW(target.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    // Restart deletes in the order registered: the folder is registered again after
    // each file that goes into it, so the last registration finds it empty.
    if (createdHere)
        MoveFileExW(RemoveBackslash(folder).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    // Should the move fail, the registered name stays unused and deleting it at
    // restart finds nothing.
    if (!MoveFileW(path.c_str(), target.c_str()))
        return false;
    std::lock_guard<std::mutex> guard(g_createdLock);
    g_moved.push_back(path);
    return true;
}
