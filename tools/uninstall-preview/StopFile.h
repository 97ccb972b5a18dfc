#pragma once

#include <string>

// Waits until a file exists at `path` or `timeoutMs` has passed. True when the file
// appeared. Lets a script end a helper process at a moment of its choosing without
// killing it.
bool WaitForStopFile(const std::wstring& path, unsigned long timeoutMs);
