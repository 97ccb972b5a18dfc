#ifndef QTX_ID_MAP_H
#define QTX_ID_MAP_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Values by int identifier, in one table of slots (open addressing): setting and finding
// allocate nothing once the table has room, unlike a map with a node per entry. Any int is
// an identifier.
template <typename T>
class IdMap {
public:
    void reserve(std::size_t entries)
    {
        std::size_t wanted = 16;
        while (wanted < 2 * entries)
            wanted *= 2;
        if (wanted > slots_.size())
            rehash(wanted);
    }
    // Sets id's value, replacing an earlier one.
    void set(int id, const T& value)
    {
        if (2 * (used_ + 1) > slots_.size())
            rehash(slots_.empty() ? 16 : 2 * slots_.size());
        Slot& slot = slotOf(id);
        if (!slot.used) {
            slot.used = true;
            slot.id = id;
            ++used_;
        }
        slot.value = value;
    }
    // id's value, or null.
    const T* find(int id) const
    {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = const_cast<IdMap*>(this)->slotOf(id);
        return slot.used ? &slot.value : nullptr;
    }

private:
    struct Slot {
        int id = 0;
        bool used = false;
        T value{};
    };

    // id's slot, or the free slot where it would go. The slot to start at comes from the top
    // bits of a multiplicative hash, which every bit of id reaches.
    Slot& slotOf(int id)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = std::size_t((std::uint32_t(id) * 0x9E3779B1u) >> shift_);
        while (slots_[at].used && slots_[at].id != id)
            at = (at + 1) & mask;
        return slots_[at];
    }
    void rehash(std::size_t slots)
    {
        std::vector<Slot> old(slots);
        old.swap(slots_);
        shift_ = 32;
        for (std::size_t n = slots; n > 1; n /= 2)
            --shift_;
        used_ = 0;
        for (const Slot& s : old)
            if (s.used) {
                Slot& slot = slotOf(s.id);
                slot = s;
                ++used_;
            }
    }

    std::vector<Slot> slots_; // a power of two, never more than half used
    std::size_t used_ = 0;
    int shift_ = 32; // 32 - log2 of the slot count
};

#endif
