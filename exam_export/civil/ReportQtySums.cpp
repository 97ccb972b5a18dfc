#include "ReportQtySums.h"

#include "DecimalKey.h"

#include <algorithm>
#include <numeric>

std::uint32_t ReportQtySums::hashOf(int elementId, int code)
{
    const std::uint64_t key = (std::uint64_t(std::uint32_t(elementId)) << 32) | std::uint32_t(code);
    return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> 32);
}

void ReportQtySums::add(int elementId, const QString& qtyCode, const QString& unit, double quantity)
{
    // A decimal number holds no '=': two keys are the same text exactly when both the
    // element and the code are the same.
    // Rows of one element come one after another with few codes: the code before is the
    // likeliest, and comparing with it costs less than hashing.
    if (lastCode_ < 0 || qtyCode != codes_.text(lastCode_))
        lastCode_ = codes_.number(qtyCode);
    const int code = lastCode_;
    const std::uint32_t hash = hashOf(elementId, code);
    if (2 * (sums_.size() + 1) > slots_.size())
        grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        Sum& sum = sums_[slots_[at] - 1];
        if (sum.elementId == elementId && sum.code == code) {
            sum.quantity += quantity;
            return;
        }
    }
    sums_.push_back(Sum{elementId, code, units_.number(unit), quantity});
    slots_[at] = std::uint32_t(sums_.size());
}

void ReportQtySums::grow()
{
    std::vector<std::uint32_t> slots(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        std::size_t at = hashOf(sums_[i].elementId, sums_[i].code) & mask;
        while (slots[at] != 0)
            at = (at + 1) & mask;
        slots[at] = std::uint32_t(i + 1);
    }
    slots_.swap(slots);
}

std::vector<ReportQtySums::Group> ReportQtySums::groups() const
{
    // The codes' places in text order, and each sum's id in decimal, made once.
    std::vector<int> codeOrder(std::size_t(codes_.size()));
    std::iota(codeOrder.begin(), codeOrder.end(), 0);
    std::sort(codeOrder.begin(), codeOrder.end(), [&](int a, int b) { return codes_.text(a) < codes_.text(b); });
    std::vector<int> codeRank(codeOrder.size());
    for (std::size_t r = 0; r < codeOrder.size(); ++r)
        codeRank[std::size_t(codeOrder[r])] = int(r);
    struct Key {
        // The id's digits go on with '=': where one id's digits begin another's, the
        // longer comes first.
        DecimalKey id;
        int codeRank;
        std::size_t sum;
    };
    std::vector<Key> keys;
    keys.reserve(sums_.size());
    for (std::size_t i = 0; i < sums_.size(); ++i)
        keys.push_back(Key{DecimalKey(sums_[i].elementId, '='), codeRank[std::size_t(sums_[i].code)], i});
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return a.id == b.id ? a.codeRank < b.codeRank : a.id < b.id; });
    std::vector<Group> groups;
    groups.reserve(keys.size());
    for (const Key& k : keys) {
        const Sum& sum = sums_[k.sum];
        groups.push_back(Group{sum.elementId, codes_.text(sum.code), units_.text(sum.unit), sum.quantity, 1});
    }
    return groups;
}
