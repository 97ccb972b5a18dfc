#pragma once
#include <windows.h>

#include <vector>

class CPaintManagerUI;

// The paint managers of the windows that are open, so that the message loop can give
// the window a key is meant for the first look at it.
class SkinWindowList {
public:
    static SkinWindowList& Instance();

    void Add(CPaintManagerUI* manager);
    void Remove(CPaintManagerUI* manager);
    // The manager of window, or of the top-level window it lies in; none if neither
    // is a skin window.
    CPaintManagerUI* Find(HWND window) const;

private:
    SkinWindowList() = default;

    std::vector<CPaintManagerUI*> managers_;
};
