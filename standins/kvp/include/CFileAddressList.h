#pragma once

#include "FileAddress.h"

#include <vector>

namespace kvp {

// Record addresses in the order a listing produced them.
class CFileAddressList {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The address at position i; the null address 0 for a position outside the list.
    FileAddress GetItem(int i) const;

    void Clear() { m_items.clear(); }
    void Add(FileAddress address) { m_items.push_back(address); }

private:
    std::vector<FileAddress> m_items;
};

} // namespace kvp
