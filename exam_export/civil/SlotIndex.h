#ifndef QTX_SLOT_INDEX_H
#define QTX_SLOT_INDEX_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Entries of a vector found by their hash through one table of slots (open addressing, never
// more than half full): looking up and adding allocate nothing once the table has room, unlike
// a map with a node per entry.
class SlotIndex {
public:
    // The number of the entry of hash for which same(number) holds, or -1, and then where
    // the next entry added with add() goes. count: the entries so far; hashOf(number) gives
    // an entry's hash when the table grows.
    template <typename Same, typename HashOf>
    long find(std::uint32_t hash, std::size_t count, Same same, HashOf hashOf)
    {
        if (2 * (count + 1) > slots_.size())
            grow(count, hashOf);
        const std::size_t mask = slots_.size() - 1;
        for (free_ = hash & mask; slots_[free_] != 0; free_ = (free_ + 1) & mask)
            if (same(std::size_t(slots_[free_] - 1)))
                return long(slots_[free_] - 1);
        return -1;
    }
    // The entry with this number goes where the last find() found none.
    void add(std::size_t number) { slots_[free_] = std::uint32_t(number + 1); }

private:
    template <typename HashOf>
    void grow(std::size_t count, HashOf hashOf)
    {
        std::vector<std::uint32_t> slots(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = hashOf(i) & mask;
            while (slots[at] != 0)
                at = (at + 1) & mask;
            slots[at] = std::uint32_t(i + 1);
        }
        slots_.swap(slots);
    }

    std::vector<std::uint32_t> slots_; // entry number + 1, or 0; a power of two
    std::size_t free_ = 0;
};

#endif
