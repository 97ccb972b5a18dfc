/*
 * Looks up an address by its zero-based position, giving 0 outside the list.
 */
#include "CFileAddressList.h"

namespace kvp {

FileAddress CFileAddressList::GetItem(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_items.size())
        return 0;
    return m_items[static_cast<std::size_t>(i)];
}

} // namespace kvp
