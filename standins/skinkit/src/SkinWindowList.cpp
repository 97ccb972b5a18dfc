/*
 * Holds raw pointers it does not own, so a manager must be removed before it is destroyed; Find
 * reads each one's window afresh.
 */
#include "SkinWindowList.h"

#include <algorithm>

#include "CPaintManagerUI.h"

SkinWindowList& SkinWindowList::Instance()
{
    static SkinWindowList list;
    return list;
}

void SkinWindowList::Add(CPaintManagerUI* manager)
{
    if (std::find(managers_.begin(), managers_.end(), manager) == managers_.end())
        managers_.push_back(manager);
}

void SkinWindowList::Remove(CPaintManagerUI* manager)
{
    managers_.erase(std::remove(managers_.begin(), managers_.end(), manager), managers_.end());
}

CPaintManagerUI* SkinWindowList::Find(HWND window) const
{
    if (!window)
        return nullptr;
    // A message may be addressed to a child control, so its top-level window is compared as well.
    const HWND root = GetAncestor(window, GA_ROOT);
    for (CPaintManagerUI* manager : managers_) {
        const HWND own = manager->GetPaintWindow();
        if (own && (own == window || own == root))
            return manager;
    }
    return nullptr;
}
