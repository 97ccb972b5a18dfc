#pragma once
// Files that are in use: Windows lets such a file be renamed though not deleted,
// so it is moved into a scratch folder and, with the folder, deleted at restart.
#include <string>
#include <vector>

// "TarvenneInstallSetup" + the UTC time stamp of the first call in this process.
std::wstring LockedFilesFolderName();
// Moves the file to the scratch folder ("~" + title + counter + "." + extension,
// the first free counter from 1) in the temporary folder when both lie on the same
// drive, else beside the file's folder, and registers the moved file for deletion at
// the next restart, followed by the scratch folder when this process made it. The
// registrations come first, so a kill at any point leaves nothing that a restart
// does not delete. False when the file could not be moved.
bool MoveLockedFileAside(const std::wstring& path);
// The files this process moved aside, as they were named before, in the order moved:
// each goes at the next restart (the user is told how many, the log lists them).
std::vector<std::wstring> FilesMovedAsideForRestart();
